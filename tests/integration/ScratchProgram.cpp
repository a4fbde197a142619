/*
 * Gives a test a program folder: Program Files\Quorvex inside a temporary root. For the object's
 * lifetime, Quorvex.exe in that folder is the path the program-path override reports. AddFile and
 * AddHelper put files beside that program. RunProgram starts a process, waits for it and returns
 * its exit code.
 */
#include "ScratchProgram.h"

#include <filesystem>

#include "uCommonUtils.h"
#include "uWideText.h"

TScratchProgram::TScratchProgram() {
  // The blank in "Program Files" is what makes quoting of the program path matter in the tests.
  std::filesystem::path folder = TTempFiles::FromUtf8(FTemp.Root()) / "Program Files" / "Quorvex";
  std::filesystem::create_directories(folder);
  // make_preferred turns forward slashes into backslashes before the path is stored.
  FFolder = TTempFiles::Utf8(folder.make_preferred());
  SetProgramPathOverride(ProgramPath());
}

// An empty override is set on destruction, so later tests no longer see the scratch folder.
TScratchProgram::~TScratchProgram() { SetProgramPathOverride(""); }

void TScratchProgram::AddFile(const std::string& AName) const {
  const HANDLE file =
      CreateFileW(Utf8ToWide(Path(AName)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // A file that cannot be created is left out silently; the handle is closed at once because only
  // the file's existence matters.
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

bool TScratchProgram::AddHelper() const {
  // FALSE as the last argument lets the copy overwrite a helper copied earlier.
  return HelperWasBuilt() &&
         CopyFileW(Utf8ToWide(Helper64BuildPath()).c_str(), Utf8ToWide(Path("QuorvexAide64.exe")).c_str(), FALSE);
}

std::string Helper64BuildPath() {
  // QV_HELPER64_EXE is a path fixed when the build is configured. Its slashes are turned into
  // backslashes.
  std::string path = QV_HELPER64_EXE;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

bool HelperWasBuilt() { return GetFileAttributesW(Utf8ToWide(Helper64BuildPath()).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool RunProgram(const std::string& AExe, const std::string& AArgs, std::uint32_t& AExitCode) {
  // The program path is quoted because it may contain blanks. The arguments are appended as given,
  // after a single space.
  std::wstring commandLine = L"\"" + Utf8ToWide(AExe) + L"\"" + (AArgs.empty() ? L"" : L" " + Utf8ToWide(AArgs));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, which is why it gets the string's writable
  // buffer.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  // Waits with no timeout; the exit code is read only after the process has ended.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  AExitCode = exitCode;
  return true;
}
