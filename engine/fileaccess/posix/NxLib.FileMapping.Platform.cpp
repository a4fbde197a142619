#include "NxLib.FileMapping.Platform.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NxLib.FileMapping.h"
#include "uPosixFile.h"

namespace NxMapping {

namespace {

int AsDescriptor(TNxNativeHandle AHandle) { return static_cast<int>(AHandle); }

int AccessFlags(std::uint32_t ADesiredAccess) {
  const bool read = (ADesiredAccess & NX_GENERIC_READ) != 0;
  const bool write = (ADesiredAccess & NX_GENERIC_WRITE) != 0;
  return write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
}

int DispositionFlags(std::uint32_t ACreateDisposition) {
  switch (ACreateDisposition) {
    case NX_CREATE_NEW: return O_CREAT | O_EXCL;
    case NX_CREATE_ALWAYS: return O_CREAT | O_TRUNC;
    case NX_OPEN_EXISTING: return 0;
    case NX_OPEN_ALWAYS: return O_CREAT;
    case NX_TRUNCATE_EXISTING: return O_TRUNC;
    default: return -1;
  }
}

bool IsReadOnlyProtection(std::uint32_t AProtect) { return AProtect == NX_PAGE_READONLY || AProtect == 0x20; }

}  // namespace

// Views are granule-aligned on every platform alike; mmap only asks for page alignment,
// which a multiple of 64 KiB satisfies wherever pages are not larger.
std::uint32_t ReadAllocationGranularity() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 65536 ? static_cast<std::uint32_t>(page) : 65536;
}

TNxNativeHandle OpenFile(const std::string& AFileName, std::uint32_t ADesiredAccess, std::uint32_t,
                         std::uint32_t ACreateDisposition, std::uint32_t, void*) {
  const int disposition = DispositionFlags(ACreateDisposition);
  if (disposition < 0) return InvalidNativeHandle;
  const int fd = OpenDescriptor(AFileName, AccessFlags(ADesiredAccess) | disposition);
  return fd < 0 ? InvalidNativeHandle : fd;
}

void CloseFile(TNxNativeHandle AHandle) { ::close(AsDescriptor(AHandle)); }

std::int64_t FileSize(TNxNativeHandle AHandle) { return DescriptorSize(AsDescriptor(AHandle)); }

// The mapping is a descriptor of its own: a duplicate of the file's, or, without a file,
// an anonymous memory file of the maximum size.
TNxNativeHandle CreateMapping(TNxNativeHandle AFile, std::uint32_t, const std::string& AName, void*,
                              std::int64_t AMaximumSize) {
  if (AFile != InvalidNativeHandle) {
    const int fd = fcntl(AsDescriptor(AFile), F_DUPFD_CLOEXEC, 0);
    return fd < 0 ? InvalidNativeHandle : fd;
  }
  const int fd = memfd_create(AName.empty() ? "qv-mapping" : AName.c_str(), MFD_CLOEXEC);
  if (fd < 0) return InvalidNativeHandle;
  if (ftruncate(fd, static_cast<off_t>(AMaximumSize)) != 0) {
    ::close(fd);
    return InvalidNativeHandle;
  }
  return fd;
}

void CloseMapping(TNxNativeHandle AMapping) { ::close(AsDescriptor(AMapping)); }

void* MapView(TNxNativeHandle AMapping, std::uint32_t AProtect, std::uint32_t ADesiredAccess, std::int64_t AOffset,
              std::size_t ASize) {
  const bool copy = (ADesiredAccess & NX_FILE_MAP_COPY) != 0 || AProtect == NX_PAGE_WRITECOPY;
  const bool write = (ADesiredAccess & (NX_FILE_MAP_WRITE | NX_FILE_MAP_COPY)) != 0;
  // As on Windows, a read-only mapping refuses views that could write.
  if (write && IsReadOnlyProtection(AProtect)) return nullptr;
  const int protection = write ? PROT_READ | PROT_WRITE : PROT_READ;
  void* base = mmap(nullptr, ASize, protection, copy ? MAP_PRIVATE : MAP_SHARED, AsDescriptor(AMapping),
                    static_cast<off_t>(AOffset));
  return base == MAP_FAILED ? nullptr : base;
}

void UnmapView(void* ABase, std::size_t ASize) { munmap(ABase, ASize); }

}  // namespace NxMapping
