// quorvex-cli: prints the digests of the files it is given.
//   quorvex-cli hash [-a ALGS] FILE...
// One algorithm prints "<digest>  <name>" lines (what sha256sum -c reads); several print
// one "<TAG> (<name>) = <digest>" line per file and algorithm.

#include <cstdio>
#include <string>
#include <vector>

#include "CliPlatform.h"
#include "uHash.h"
#include "uText.h"

namespace {

constexpr std::size_t ChunkSize = 131070;  // the calculator's chunk

void PrintUsage(std::FILE* AOut) {
  std::fputs(
      "usage: quorvex-cli hash [-a ALGS] FILE...\n"
      "  ALGS  comma-separated algorithm names (crc32, md5, ripemd160, sha1, sha224, sha256,\n"
      "        sha384, sha512, sha512-224, sha512-256) or \"all\"; default sha256\n",
      AOut);
}

bool ParseAlgorithms(const std::string& AText, TNxHashes& AHashes) {
  if (SameTextAscii(AText, "all")) {
    AHashes = TNxHashes::All();
    return true;
  }
  std::size_t start = 0;
  while (start <= AText.size()) {
    const std::size_t comma = std::min(AText.find(',', start), AText.size());
    TNxHash hash;
    if (!HashFromName(std::string_view(AText).substr(start, comma - start), hash)) {
      std::fprintf(stderr, "quorvex-cli: unknown algorithm \"%s\"\n", AText.substr(start, comma - start).c_str());
      return false;
    }
    AHashes.Include(hash);
    start = comma + 1;
  }
  return true;
}

}  // namespace

int RunCli(const std::vector<std::string>& AArgs) {
  if (AArgs.empty() || AArgs[0] == "--help" || AArgs[0] == "-h") {
    PrintUsage(AArgs.empty() ? stderr : stdout);
    return AArgs.empty() ? 2 : 0;
  }
  if (AArgs[0] != "hash") {
    std::fprintf(stderr, "quorvex-cli: unknown command \"%s\"\n", AArgs[0].c_str());
    PrintUsage(stderr);
    return 2;
  }
  TNxHashes hashes;
  std::vector<std::string> files;
  for (std::size_t i = 1; i < AArgs.size(); ++i) {
    if (AArgs[i] == "-a" && i + 1 < AArgs.size()) {
      if (!ParseAlgorithms(AArgs[++i], hashes)) return 2;
    } else if (AArgs[i].size() > 1 && AArgs[i][0] == '-') {
      std::fprintf(stderr, "quorvex-cli: unknown option \"%s\"\n", AArgs[i].c_str());
      PrintUsage(stderr);
      return 2;
    } else {
      files.push_back(AArgs[i]);
    }
  }
  if (files.empty()) {
    PrintUsage(stderr);
    return 2;
  }
  if (hashes.Empty()) hashes.Include(hshSha256);

  int status = 0;
  for (const std::string& file : files) {
    std::vector<INxHashAlgorithmPtr> algorithms;
    for (TNxHash h : hashes) {
      algorithms.push_back(CreateHashAlgorithm(h));
      algorithms.back()->HashInit();
    }
    std::string error;
    const bool ok = ReadFileInChunks(file, ChunkSize, [&](const std::uint8_t* AData, std::size_t ASize) {
      for (auto& a : algorithms) a->HashUpdate(AData, ASize);
    }, error);
    if (!ok) {
      std::fprintf(stderr, "quorvex-cli: %s: %s\n", file.c_str(), error.c_str());
      status = 1;
      continue;
    }
    for (auto& a : algorithms) {
      const std::string digest = a->HashFinalStr(dotHexLowerCase);
      if (hashes.Count() == 1)
        std::printf("%s  %s\n", digest.c_str(), file.c_str());
      else
        std::printf("%s (%s) = %s\n", UpperCaseAscii(HashKey(a->GetHashAlgorithm())).c_str(), file.c_str(),
                    digest.c_str());
    }
  }
  return status;
}
