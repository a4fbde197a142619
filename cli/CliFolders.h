#pragma once
// The files of a folder (and, recursively, of its sub-folders), sorted by name, listed
// with the engine's folder reader as the program lists them. Hidden (dot) files and
// folders are included, as rhash -r and find include them; a link to a file is listed
// under its own name (a broken one is then said as a file that cannot be read); a link
// to a folder is entered only when asked (--follow), and a link back into a folder on
// its own way down (a loop) is said once and not followed. A folder that cannot be read
// is said on standard error, and the walk goes on.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TListedFile {
  std::string Name;      // the folder as given, then the path below it
  std::string FullName;  // absolute; empty when the listing did not make it
  std::int64_t Size = -1;  // as the listing saw it, -1 when it did not look
};

struct TFolderWalk {
  bool Recursive = false;
  bool Follow = false;  // enter folders behind links
};

// The walk a folder at a time, holding nothing for the whole tree: AOnFolder gets each
// folder's files, sorted by name (and may take them); sub-folders come in name order.
// False when a part of the tree could not be read (each such folder said on standard error).
using TFolderFiles = std::function<void(std::vector<TListedFile>& AFiles)>;
bool WalkFolderFiles(const std::string& AFolder, TFolderWalk AWalk, const TFolderFiles& AOnFolder);
// The whole tree sorted by name, added to AFiles; false when a part of the tree could not be read (each
// such folder said on standard error).
bool ListFolderFiles(const std::string& AFolder, TFolderWalk AWalk, std::vector<TListedFile>& AFiles);
bool IsFolder(const std::string& APath);
// The name a file is known by, to tell whether two names are one file: absolute and
// normalised (and of one case on Windows).
std::string FileKey(const std::string& AName);
// The files the command line names: a file as given, a folder's files as listed. False
// when a folder could not be listed whole.
bool ListOperandFiles(const std::vector<std::string>& AOperands, TFolderWalk AWalk, std::vector<TListedFile>& AFiles);
