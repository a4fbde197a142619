/*
 * Opens descriptors for the file-access library and sizes regular files and block devices.
 * OpenDescriptor opens with O_NONBLOCK so that opening a FIFO or device cannot hang, then rejects
 * folders, reports a regular file's size from the same fstat, and clears O_NONBLOCK on anything
 * else so later reads wait normally. DescriptorSize answers regular files from fstat and hands
 * block devices to BlockDeviceSize.
 */
#include "uPosixFile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "NxLib.PathNames.h"

const char SystemPathDelimiter = '/';

int OpenDescriptor(const std::string& AName, int AFlags, unsigned AMode, std::int64_t* ARegularSize) {
  if (AName.empty()) return -1;
  int fd;
  // An interrupted open is retried, and O_CLOEXEC is always added whatever the caller asked.
  do fd = ::open(AName.c_str(), AFlags | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(AMode));
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Reading and writing a regular file never wait on O_NONBLOCK: two calls per file spared.
  if (S_ISREG(st.st_mode)) {
    if (ARegularSize) *ARegularSize = st.st_size;
    return fd;
  }
  // Only non-regular files reach here; if the flag cannot be cleared, the descriptor is closed
  // rather than handed out non-blocking.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool BlockDeviceSize(int ADescriptor, std::int64_t& ASize) {
  struct stat st {};
  if (ADescriptor < 0 || fstat(ADescriptor, &st) != 0 || !S_ISBLK(st.st_mode)) return false;
  std::uint64_t size = 0;
  // BLKGETSIZE64 reports bytes as unsigned; a size beyond INT64_MAX is refused rather than wrapped
  // negative, and ASize stays untouched on any failure.
  if (ioctl(ADescriptor, BLKGETSIZE64, &size) != 0 || size > static_cast<std::uint64_t>(INT64_MAX)) return false;
  ASize = static_cast<std::int64_t>(size);
  return true;
}

std::int64_t DescriptorSize(int ADescriptor) {
  struct stat st {};
  if (ADescriptor < 0 || fstat(ADescriptor, &st) != 0) return -1;
  if (S_ISREG(st.st_mode)) return st.st_size;
  std::int64_t size = -1;
  return BlockDeviceSize(ADescriptor, size) ? size : -1;
}
