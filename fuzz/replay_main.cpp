// Runs a fuzz target over every file of the corpus folders named on its command line, as
// an ordinary test of every build: an input kept in the corpus because it once broke a
// parser breaks the test run again, natively and under Wine, not only under the fuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize);

int main(int AArgc, char** AArgv) {
  int replayed = 0;
  for (int i = 1; i < AArgc; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(AArgv[i])) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Named first, so that the input that ends the run is the last one printed.
      std::printf("%s\n", entry.path().filename().string().c_str());
      std::fflush(stdout);
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("%d inputs replayed\n", replayed);
  return replayed > 0 ? 0 : 1;
}
