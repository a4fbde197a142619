#pragma once
// A program folder for a test: a scratch folder whose path has blanks, made the
// program's own for the integration code (so the extension, the helper and the
// registry entries refer to it), removed again afterwards.

#include <windows.h>

#include <cstdint>
#include <string>

#include "TempFiles.h"

class TScratchProgram {
 public:
  TScratchProgram();
  ~TScratchProgram();
  TScratchProgram(const TScratchProgram&) = delete;
  TScratchProgram& operator=(const TScratchProgram&) = delete;

  // Without the trailing backslash.
  const std::string& Folder() const { return FFolder; }
  std::string Path(const std::string& AName) const { return FFolder + "\\" + AName; }
  std::string ProgramPath() const { return Path("Quorvex.exe"); }
  // An empty stand-in file, enough for the existence tests.
  void AddFile(const std::string& AName) const;
  // A copy of the x86_64 registration helper; false when it has not been built.
  bool AddHelper() const;

 private:
  TTempFiles FTemp;
  std::string FFolder;
};

// Where the x86_64 helper was built (in the 32-bit build: by the win64 preset).
std::string Helper64BuildPath();
#define SKIP_WITHOUT_HELPER64()                                                                             \
  do {                                                                                                      \
    if (!HelperWasBuilt())                                                                                  \
      GTEST_SKIP() << "QuorvexAide64.exe not found at " << Helper64BuildPath()                              \
                   << " (build the win64 preset first, or set QV_HELPER64_EXE when configuring this build)"; \
  } while (false)
bool HelperWasBuilt();

// Starts AExe with the arguments and waits; false when it could not start.
bool RunProgram(const std::string& AExe, const std::string& AArgs, std::uint32_t& AExitCode);
