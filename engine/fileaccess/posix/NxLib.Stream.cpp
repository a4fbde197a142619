// Streams over POSIX descriptors. There are no native NT names here: the NT stream
// never opens.

#include "NxLib.Stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "uPosixFile.h"

namespace {

// One transfer moves at most what ssize_t counts.
std::size_t TransferCount(std::int64_t ACount) {
  // Counts above SSIZE_MAX are clipped, so the caller sees a short transfer; Read and Write
  // already turn away counts of 0 or less.
  constexpr auto most = static_cast<std::uint64_t>(SSIZE_MAX);
  return static_cast<std::uint64_t>(ACount) > most ? SSIZE_MAX : static_cast<std::size_t>(ACount);
}

int OpenFlags(std::uint16_t AMode) {
  // fmCreate is tested first with all its bits; otherwise only the low two bits decide, and the
  // value 3 gives -1.
  if ((AMode & fmCreate) == fmCreate) return O_RDWR | O_CREAT | O_TRUNC;
  switch (AMode & 0x3) {
    case fmOpenRead: return O_RDONLY;
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return -1;
  }
}

}  // namespace

TNxFileStream::TNxFileStream(const std::string& AFileName, std::uint16_t AMode, std::uint32_t ARights)
    : FFileName(AFileName) {
  // Sharing words have no POSIX counterpart: other openers are never locked out.
  const int flags = OpenFlags(AMode);
  // An unknown mode leaves FHandle at -1, so the stream is simply not open.
  if (flags < 0) return;
  // FSizeWhenOpened is filled only for a regular file; it stays -1 otherwise and SizeWhenOpened
  // falls back to Size.
  FHandle = OpenDescriptor(AFileName, flags, ARights ? ARights : 0666, &FSizeWhenOpened);
}

TNxFileStream::~TNxFileStream() {
  if (IsOpen()) ::close(static_cast<int>(FHandle));
}

// One read call: fewer bytes than asked may come back, interrupts are retried, and both errors and
// end of data give 0.
std::int64_t TNxFileStream::Read(void* ABuffer, std::int64_t ACount) {
  if (!IsOpen() || !ABuffer || ACount <= 0) return 0;
  ssize_t n;
  do n = ::read(static_cast<int>(FHandle), ABuffer, TransferCount(ACount));
  while (n < 0 && errno == EINTR);
  return n > 0 ? n : 0;
}

std::int64_t TNxFileStream::Write(const void* ABuffer, std::int64_t ACount) {
  if (!IsOpen() || !ABuffer || ACount <= 0) return 0;
  ssize_t n;
  do n = ::write(static_cast<int>(FHandle), ABuffer, TransferCount(ACount));
  while (n < 0 && errno == EINTR);
  return n > 0 ? n : 0;
}

std::int64_t TNxFileStream::Seek(std::int64_t AOffset, TNxSeekOrigin AOrigin) {
  if (!IsOpen()) return 0;
  const int whence = AOrigin == soBeginning ? SEEK_SET : AOrigin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(static_cast<int>(FHandle), static_cast<off_t>(AOffset), whence);
  // A failed seek returns 0, the same as a seek to the start.
  return position < 0 ? 0 : position;
}

// Asks fstat afresh on each call; a pipe or character device gives -1.
std::int64_t TNxFileStream::Size() { return IsOpen() ? DescriptorSize(static_cast<int>(FHandle)) : -1; }

// The arguments are ignored and FHandle stays -1, so IsOpen is false and every read gives 0.
TNxNTFileStream::TNxNTFileStream(const std::string& AFileName, std::uint32_t, std::uint32_t, std::uint32_t)
    : FFileName(AFileName) {}

TNxNTFileStream::~TNxNTFileStream() = default;
std::int64_t TNxNTFileStream::Read(void*, std::int64_t) { return 0; }
std::int64_t TNxNTFileStream::Seek(std::int64_t, TNxSeekOrigin) { return 0; }
std::int64_t TNxNTFileStream::Size() { return -1; }
