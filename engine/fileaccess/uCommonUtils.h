#pragma once
// How a queued name is to be opened, and the resolution that decides it.

#include <cstdint>
#include <string>

enum class TPathType : std::uint8_t {
  pthDos,      // an ordinary path, read through the platform's file API
  pthNT,       // a native NT object name, read through the native API (Windows only)
  pthUnknown,  // could not be resolved: missing or unreachable
};
using enum TPathType;

// Decides the path type of AFileName and delivers its full name and size (-1 when
// unknown). Unresolvable names give pthUnknown with AFullName = AFileName.
TPathType ResolvePath(const std::string& AFileName, bool AExpand, std::string& AFullName, std::int64_t& ASize);
// The same without expansion or translation.
TPathType GetPathTypeAndSize(const std::string& AFileName, std::int64_t& ASize);

// %NAME% references replaced from the environment; blank or failing text unchanged.
std::string ExpandEnvironment(const std::string& AText);
// Made absolute against the current directory and normalised; "\\" alone is kept. A
// drive path on a mapped network drive stays a drive path.
std::string ExpandPath(const std::string& AName);

// -1 when nothing answers.
std::int64_t FileSizeByName(const std::string& AName);
// The size of a device (Windows: disk geometry; POSIX: block device size).
bool DiskGeometrySizeByName(const std::string& AName, std::int64_t& ASize);
// The platform's file-exists test, links followed.
bool FileExistsByName(const std::string& AName);
// An existing file the user marked read-only (Windows: the attribute; POSIX: no write
// permission bit, which also stops root, who could otherwise replace it).
bool IsReadOnlyFile(const std::string& AName);

// The full file name of the running executable, whatever its length; empty when the
// system does not say.
std::string ProgramFileName();
// Where the running program lives: the registry entries name it, portable mode looks
// beside it, and the extension and the helper are expected there. ProgramFileName, or
// what a test put in its place.
std::string ProgramPath();
// Its folder, ending with a separator; empty when unknown.
std::string ProgramFolder();
// Tests stand the program in a scratch folder (a path of a program file that need not
// exist); an empty path brings back the real one.
void SetProgramPathOverride(const std::string& APath);

// Turns off the file-system redirection of a 32-bit process on 64-bit Windows for
// the calling thread while it lives; does nothing elsewhere.
class TNxWow64RedirectionGuard {
 public:
  TNxWow64RedirectionGuard();
  ~TNxWow64RedirectionGuard();
  TNxWow64RedirectionGuard(const TNxWow64RedirectionGuard&) = delete;
  TNxWow64RedirectionGuard& operator=(const TNxWow64RedirectionGuard&) = delete;

 private:
  void* FOldValue = nullptr;
  bool FDisabled = false;
};
