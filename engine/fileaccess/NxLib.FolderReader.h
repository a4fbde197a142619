#pragma once
// Reading the entries of one folder, and the identity that tells folders apart under
// every name that leads to them (links and junctions may lead back into a folder that
// a listing has already been through).

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

struct TNxFolderEntry {
  std::string Name;
  bool IsFolder = false;  // links to folders included: they are followed like folders
  bool IsLink = false;    // a symbolic link (on Windows a reparse point), whatever it leads to
  // A file's size when the listing tells it for sure (not for links), else -1: the queue
  // then need not ask the file system once more for every listed file.
  std::int64_t Size = -1;
};

// Volume and file number of a folder, links resolved.
struct TNxFolderIdentity {
  std::uint64_t Volume = 0;
  std::uint64_t File = 0;
  friend auto operator<=>(const TNxFolderIdentity&, const TNxFolderIdentity&) = default;
};

class TNxFolderReader {
 public:
  using TEntryHandler = std::function<bool(const TNxFolderEntry&)>;
  virtual ~TNxFolderReader() = default;
  // Hands every entry of AFolder but "." and "..", hidden and system ones included, to
  // AOnEntry until it returns false. False when the folder could not be opened.
  virtual bool ReadFolder(const std::string& AFolder, const TEntryHandler& AOnEntry) = 0;
  // False when the folder cannot be opened or the system gives no identity.
  virtual bool IdentifyFolder(const std::string& AFolder, TNxFolderIdentity& AIdentity) = 0;
};

// The operating system's folders. Windows: names of any length (through \\?\ names);
// POSIX: backslashes are separators, as everywhere in the file-access library.
TNxFolderReader& PlatformFolderReader();

// The separator a listing puts between a folder and its entries.
#if defined(_WIN32)
inline constexpr char FolderSeparator = '\\';
#else
inline constexpr char FolderSeparator = '/';
#endif
