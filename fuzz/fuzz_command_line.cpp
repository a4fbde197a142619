// libFuzzer target for what another process or a batch file can hand the program: the
// hand-over record is read within its size, every command line splits and quotes back
// to the same tokens, and batch bytes of any kind are read without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FuzzRequire.h"
#include "NxLib.CommandLine.h"
#include "uBatchFile.h"
#include "uHandOver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  // A block of exactly the record's size, so a read past it is caught.
  const std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[ASize]);
  if (ASize > 0) std::memcpy(record.get(), AData, ASize);
  std::string text;
  const THandOverResult result = DecodeHandOverData(record.get(), ASize, text);
  Require(result == horText || text.empty(), "text without a result");

  const std::string line = result == horText ? text : std::string(reinterpret_cast<const char*>(AData), ASize);
  const std::vector<std::string> tokens = SplitCommandLine(line);
  Require(SplitCommandLine(JoinCommandLine(tokens)) == tokens, "quoted tokens split differently");
  if (result == horText) {
    std::string back;
    const std::vector<std::uint8_t> encoded = EncodeHandOverData(text);
    Require(DecodeHandOverData(encoded.data(), encoded.size(), back) == horText && back == text,
            "hand-over text does not survive encoding");
  }

  const std::span<const std::uint8_t> bytes(AData, ASize);
  for (TNxPathStyle style : {psWindows, psPosix})
    for (const std::string& path : ReadBatchFileLines(bytes, "base", style)) Require(!path.empty(), "empty batch path");
  return 0;
}
