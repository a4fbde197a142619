#pragma once
// What the settings layer asks of the operating system. Each question has a Win32 and a
// POSIX answer; the portable layer above lets tests answer instead (see the Set...Source
// functions next to each user).

#include <cstdint>
#include <string>
#include <vector>

// The process's own arguments in order, without the program token. Windows splits its
// command line by the rules of SplitCommandLineArguments; POSIX has them from exec.
std::vector<std::string> SystemProcessArguments();

// The folder of a base folder code from 1 to 6 (the user's roaming and local application
// data, the low-integrity local data, the all-users data, the public and the user's
// documents); empty when the system has no such folder.
std::string SystemBaseFolder(std::uint32_t ACode);
