#pragma once
// What the command-line tool needs of the operating system: its arguments as UTF-8
// and a file read in chunks. One implementation per platform.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

int RunCli(const std::vector<std::string>& AArgs);

using TChunkSink = std::function<void(const std::uint8_t* AData, std::size_t ASize)>;
// Feeds the file's bytes to ASink; false (with AError set) when it cannot be read.
bool ReadFileInChunks(const std::string& APath, std::size_t AChunkSize, const TChunkSink& ASink, std::string& AError);
