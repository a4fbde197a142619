#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CliPlatform.h"

bool ReadFileInChunks(const std::string& APath, std::size_t AChunkSize, const TChunkSink& ASink,
                      std::string& AError) {
  std::FILE* f = std::fopen(APath.c_str(), "rb");
  if (!f) {
    AError = std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> buffer(AChunkSize);
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
    if (n > 0) ASink(buffer.data(), n);
    if (n < buffer.size()) {
      if (std::ferror(f)) {
        AError = std::strerror(errno);
        ok = false;
      }
      break;
    }
  }
  std::fclose(f);
  return ok;
}

int main(int argc, char** argv) { return RunCli(std::vector<std::string>(argv + 1, argv + argc)); }
