#pragma once
// The files of a folder (and, recursively, of its sub-folders), sorted by name.

#include <string>
#include <vector>

// False when AFolder cannot be listed (AError says why).
bool ListFolderFiles(const std::string& AFolder, bool ARecursive, std::vector<std::string>& AFiles,
                     std::string& AError);
bool IsFolder(const std::string& APath);
