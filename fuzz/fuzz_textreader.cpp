// libFuzzer target for the text reader: any file is read without a crash or a hang, the
// lines reach the callback as well-formed UTF-8 and agree with the line count, and the
// byte passes give the same result however the bytes are cut into views.

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <fstream>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzRequire.h"
#include "NxLib.FileUtils.TextFiles.h"

namespace {

#ifdef _WIN32
// One scratch file per process in the temporary folder (the corpus replay's build),
// removed when the process ends normally.
const std::string& ScratchFile() {
  static const std::string name =
      (std::filesystem::temp_directory_path() / ("qv-fuzz-textreader-" + std::to_string(GetCurrentProcessId())))
          .string();
  // Registered after the name exists, so it runs before the name is destroyed.
  [[maybe_unused]] static const bool removedAtExit = std::atexit([] { std::remove(ScratchFile().c_str()); }) == 0;
  return name;
}

void WriteScratch(const std::uint8_t* AData, std::size_t ASize) {
  std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(AData), static_cast<std::streamsize>(ASize));
  Require(static_cast<bool>(out.flush()), "cannot write");
}
#else
// One scratch file per process, in memory: nothing is left behind however the run ends.
int ScratchDescriptor() {
  static const int fd = ::memfd_create("qv-fuzz-textreader", MFD_CLOEXEC);
  Require(fd >= 0, "no scratch file");
  return fd;
}

const std::string& ScratchFile() {
  static const std::string name = "/proc/self/fd/" + std::to_string(ScratchDescriptor());
  return name;
}

void WriteScratch(const std::uint8_t* AData, std::size_t ASize) {
  const int fd = ScratchDescriptor();
  Require(::ftruncate(fd, 0) == 0, "cannot empty the scratch file");
  Require(ASize == 0 || ::pwrite(fd, AData, ASize, 0) == static_cast<ssize_t>(ASize), "cannot write");
}
#endif

std::vector<TLineInfo> Scan(const std::uint8_t* AData, std::size_t ASize, TTextEncoding AEncoding,
                            TNxTextFileReaderOptions AOptions, std::size_t APiece) {
  TNxLineScanner scanner(AEncoding, 0, AOptions);
  for (std::size_t at = 0; at < ASize; at += APiece)
    if (!scanner.Feed(AData + at, std::min(APiece, ASize - at), static_cast<std::int64_t>(at))) break;
  scanner.Finish();
  return scanner.Lines();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  // The first byte picks the options; the rest is the file.
  TNxTextFileReaderOptions options;
  if (ASize > 0) {
    for (int bit = 0; bit < 5; ++bit)
      if (AData[0] & (1 << bit)) options.Include(static_cast<TNxTextFileReaderOption>(bit));
    ++AData;
    --ASize;
  }

  for (TTextEncoding e : {teUTF8, teUTF16LE, teUTF32BE})
    Require(Scan(AData, ASize, e, options, ASize + 1) == Scan(AData, ASize, e, options, 3), "pieces change lines");
  TNxEncodingGuess whole(TTextEncodings::AllReal(), 0, static_cast<std::int64_t>(ASize), false);
  whole.Feed(AData, ASize, 0);
  TNxEncodingGuess bytewise(TTextEncodings::AllReal(), 0, static_cast<std::int64_t>(ASize), false);
  for (std::size_t i = 0; i < ASize; ++i) bytewise.Feed(AData + i, 1, static_cast<std::int64_t>(i));
  Require(whole.Remaining() == bytewise.Remaining(), "pieces change the guess");

  WriteScratch(AData, ASize);

  TNxTextFileReader reader;
  INxTextFileInformation info;
  Require(reader.GetFileInformation(ScratchFile(), info, TTextEncodings::AllReal()) && info, "no information");
  int count = -1;
  int lines = 0;
  const bool read = reader.ReadFile(
      ScratchFile(),
      [&](const std::string& ALine, bool&) {
        ++lines;
        Require(Utf32ToUtf8(Utf8ToUtf32(ALine)) == ALine, "a line that is not well-formed UTF-8");
      },
      options, [&](int ACount, bool&) { count = ACount; });
  Require(read, "a readable file was not read");
  Require(count < 0 ? lines == 0 : lines == count, "lines and count disagree");
  return 0;
}
