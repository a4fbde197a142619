#pragma once
// The files of a folder (and, recursively, of its sub-folders), sorted by name. Links to
// files are listed, links to folders are not followed, unreadable sub-folders are skipped.

#include <cstdint>
#include <string>
#include <vector>

struct TListedFile {
  std::string Name;      // the folder as given, then the path below it
  std::string FullName;  // absolute; empty when the listing did not make it
  std::int64_t Size = -1;  // as the listing saw it, -1 when it did not look
};

// Adds what was found to AFiles even when a part of the tree could not be read; false
// then, with AError saying why.
bool ListFolderFiles(const std::string& AFolder, bool ARecursive, std::vector<TListedFile>& AFiles,
                     std::string& AError);
bool IsFolder(const std::string& APath);
// The name a file is known by, to tell whether two names are one file: absolute and
// normalised (and of one case on Windows).
std::string FileKey(const std::string& AName);
// The files the command line names: a file as given, a folder's files as listed
// (recursively with ARecursive). A folder that cannot be listed whole is said on standard
// error; false then.
bool ListOperandFiles(const std::vector<std::string>& AOperands, bool ARecursive, std::vector<TListedFile>& AFiles);

// The platform's walk behind ListFolderFiles, in no particular order.
bool WalkFolderFiles(const std::string& AFolder, bool ARecursive, std::vector<TListedFile>& AFiles,
                     std::string& AError);
