// Whole-file reads through the file stream, so that they open names as every other read
// does (long Windows paths, POSIX descriptors that never block).

#include "NxLib.SafeFile.h"

#include <algorithm>

#include "NxLib.Stream.h"

bool ReadFileContents(const std::string& AFileName, TNxBytes& AContents, std::size_t AMaxBytes) {
  AContents.clear();
  TNxFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
  if (!stream.IsOpen()) return false;
  const std::int64_t size = stream.Size();
  if (size < 0) return false;
  const std::uint64_t wanted = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), AMaxBytes);
  // More than half the address space never fits beside everything else.
  if (wanted > std::numeric_limits<std::size_t>::max() / 2) return false;
  AContents.resize(static_cast<std::size_t>(wanted));
  std::size_t done = 0;
  while (done < AContents.size()) {
    const std::int64_t n = stream.Read(AContents.data() + done, static_cast<std::int64_t>(AContents.size() - done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // A file that shrank meanwhile gives what it still had.
  AContents.resize(done);
  return true;
}
