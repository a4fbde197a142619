#pragma once
// What a command line asks of the main window, decided without one: which folders to
// list, which paths to offer as checksum lists (or queue as files), the block and the
// recursion, and which batch files to delete. The main window carries the plan out;
// the program's own line and a line handed over by a second instance go the same way.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uBytes.h"

// The file system as the plan sees it; tests put a fake in its place.
class INxCommandLineFileSystem {
 public:
  virtual ~INxCommandLineFileSystem() = default;
  // A file, not a folder.
  virtual bool FileExists(const std::string& AName) = 0;
  virtual bool FolderExists(const std::string& AName) = 0;
  virtual bool ReadFile(const std::string& AName, TNxBytes& ABytes) = 0;
  virtual bool DeleteFile(const std::string& AName) = 0;
  // %NAME% references replaced from the environment.
  virtual std::string ExpandEnvironment(const std::string& AText) = 0;
  // AName made absolute against AFolder and normalised (Windows: mapped network drives
  // in their UNC form).
  virtual std::string AbsolutePath(const std::string& AFolder, const std::string& AName) = 0;
  virtual std::string CurrentFolder() = 0;
  // The user's temporary folder.
  virtual std::string TempFolder() = 0;
};

// The preferences the plan depends on.
struct TCommandLineSettings {
  bool UseFolderRecursion = false;
  bool IgnorePathNotExist = false;
};

enum class TCommandLineProblem : std::uint8_t {
  clpBadNumber,        // "/OFFSET" or "/BLOCKSIZE" without a non-negative decimal value: no block
  clpUnreadableBatch,  // a batch file that exists but cannot be read: kept, its lines not added
  clpBatchKept,        // "/DELETEBATCH" named a file that is not a batch file of ours: kept
};
using enum TCommandLineProblem;

struct TCommandLineNotice {
  TCommandLineProblem Problem;
  std::string Subject;  // the switch or the file
  std::string Value;    // the refused value, for clpBadNumber
  friend bool operator==(const TCommandLineNotice&, const TCommandLineNotice&) = default;
};

struct TCommandLinePlan {
  // Existing folders to list, in order.
  std::vector<std::string> Folders;
  // Paths to offer as checksum lists, in order; one that is not a list is queued as a
  // file.
  std::vector<std::string> Candidates;
  bool Recursive = false;
  std::int64_t Offset = 0;
  std::int64_t BlockSize = 0;
  // "/PID": the images of every running process (no value), or of the ids named, in
  // order, without zero, duplicates or what is not a number. They lead the queue.
  bool AllProcesses = false;
  std::vector<std::uint32_t> ProcessIds;
  // Batch files read, and those of them to delete once the plan is carried out.
  std::vector<std::string> BatchFiles;
  std::vector<std::string> BatchFilesToDelete;
  // Refusals the window reports; nothing else of the line is dropped for them.
  std::vector<TCommandLineNotice> Notices;
};

// The plan for ACmdLine, a whole command line whose first token is the program slot and
// is never examined. The window passes its own process's line (CurrentProcessCommandLine)
// when it starts; an empty line adds nothing, so an empty hand-over can never replay the
// receiver's own line. Switches ("/" only, ":" or "=" before a value, any case): BATCH
// (the path tokens are batch files), DELETEBATCH, RECURSION, OFFSET, BLOCKSIZE, PID; other
// "/" tokens are ignored and "-" tokens are paths.
TCommandLinePlan ProcessCommandLine(std::string_view ACmdLine, const TCommandLineSettings& ASettings,
                                    INxCommandLineFileSystem& AFileSystem);

// Deletes the plan's batch files; failures are ignored (the file stays, nothing else).
void DeleteBatchFiles(const TCommandLinePlan& APlan, INxCommandLineFileSystem& AFileSystem);
