#pragma once
// A name on a mapped network drive ("Z:\dir\a.txt") in its UNC form ("\\server\share\dir\a.txt"),
// so that an elevated instance, which does not see the user's drive mappings, and a normal
// one mean the same file. Any other name comes back unchanged; on POSIX every name does.

#include <string>

std::string UniversalPathName(const std::string& APath);
