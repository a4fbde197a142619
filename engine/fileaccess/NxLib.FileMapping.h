#pragma once
// Files read through bounded memory-mapped views: a file handle, a mapping over it and
// views of whole allocation granules. Each view holds its map and each map its file, so
// a caller may keep only the view it reads.
//
// The access, sharing, disposition, protection and view-access words are the Win32
// values (named here so that portable callers need no system header); the POSIX build
// maps them onto open(2) and mmap(2). Sharing, attributes and security attributes mean
// nothing there and are ignored.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "NxLib.Stream.h"

inline constexpr std::uint32_t NX_GENERIC_READ = 0x80000000;
inline constexpr std::uint32_t NX_GENERIC_WRITE = 0x40000000;
inline constexpr std::uint32_t NX_FILE_SHARE_READ = 0x0001;
inline constexpr std::uint32_t NX_FILE_SHARE_WRITE = 0x0002;
inline constexpr std::uint32_t NX_FILE_SHARE_DELETE = 0x0004;
inline constexpr std::uint32_t NX_CREATE_NEW = 1;
inline constexpr std::uint32_t NX_CREATE_ALWAYS = 2;
inline constexpr std::uint32_t NX_OPEN_EXISTING = 3;
inline constexpr std::uint32_t NX_OPEN_ALWAYS = 4;
inline constexpr std::uint32_t NX_TRUNCATE_EXISTING = 5;
inline constexpr std::uint32_t NX_FILE_ATTRIBUTE_NORMAL = 0x0080;
inline constexpr std::uint32_t NX_FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;
// Page protection of a mapping.
inline constexpr std::uint32_t NX_PAGE_READONLY = 0x02;
inline constexpr std::uint32_t NX_PAGE_READWRITE = 0x04;
inline constexpr std::uint32_t NX_PAGE_WRITECOPY = 0x08;
// Access of a view.
inline constexpr std::uint32_t NX_FILE_MAP_COPY = 0x0001;
inline constexpr std::uint32_t NX_FILE_MAP_WRITE = 0x0002;
inline constexpr std::uint32_t NX_FILE_MAP_READ = 0x0004;

class TNxFileHandle;
class TNxFileMap;
class TNxFileMapView;
using INxFileHandle = std::shared_ptr<TNxFileHandle>;
using INxFileMap = std::shared_ptr<TNxFileMap>;
using INxFileMapView = std::shared_ptr<TNxFileMapView>;

// Create with std::make_shared: maps keep their file through this shared pointer.
class TNxFileHandle : public std::enable_shared_from_this<TNxFileHandle> {
 public:
  // ASecurityAttributes: a SECURITY_ATTRIBUTES pointer on Windows, or null.
  TNxFileHandle(const std::string& AFileName, std::uint32_t ADesiredAccess, std::uint32_t AShareMode,
                std::uint32_t ACreateDisposition, std::uint32_t AFlagsAndAttributes,
                void* ASecurityAttributes = nullptr);
  ~TNxFileHandle();
  TNxFileHandle(const TNxFileHandle&) = delete;
  TNxFileHandle& operator=(const TNxFileHandle&) = delete;

  // Never null: a map that could not be made has an invalid handle. Null only when this
  // object is not held by a shared pointer.
  INxFileMap CreateMap(std::uint32_t AFlags, const std::string& AName = {}, void* AAttributes = nullptr,
                       std::int64_t AMaximumSize = 0);
  // -1 when unknown.
  std::int64_t GetFileSize() const;
  TNxNativeHandle GetHandle() const { return FHandle; }
  bool IsHandleValid() const { return FHandle != InvalidNativeHandle; }
  const std::string& FileName() const { return FFileName; }

 private:
  TNxNativeHandle FHandle = InvalidNativeHandle;
  std::string FFileName;
};

// Create with std::make_shared (TNxFileHandle::CreateMap does): views keep their map.
class TNxFileMap : public std::enable_shared_from_this<TNxFileMap> {
 public:
  // Without a parent the mapping is backed by memory of AMaximumSize bytes. With one,
  // an empty file gives no mapping, and the size never exceeds the file's (0 means the
  // whole file).
  TNxFileMap(INxFileHandle AParent, std::uint32_t AFlags, const std::string& AName, void* AAttributes,
             std::int64_t AMaximumSize);
  ~TNxFileMap();
  TNxFileMap(const TNxFileMap&) = delete;
  TNxFileMap& operator=(const TNxFileMap&) = delete;

  // A view of whole granules that covers ANumberOfBytesToMap bytes from AOffset (0:
  // to the end of the mapping), cut at the end of the mapping. A negative AOffset
  // continues where the last view ended. Null when the offset lies beyond the mapping
  // or there is no mapping; a view whose mapping failed is returned invalid.
  INxFileMapView CreateView(std::size_t ANumberOfBytesToMap, std::int64_t AOffset,
                            std::uint32_t ADesiredAccess = NX_FILE_MAP_READ);
  TNxNativeHandle GetHandle() const { return FHandle; }
  std::int64_t GetMapSize() const { return FMapSize; }
  bool IsHandleValid() const { return FHandle != InvalidNativeHandle; }
  // The sequential walk has passed the end of the mapping or of the file as it is now.
  bool ReachedEndOfMap() const;
  void ResetViewOffset() { FNextOffset = 0; }
  std::uint32_t Flags() const { return FFlags; }

 private:
  TNxNativeHandle FHandle = InvalidNativeHandle;
  INxFileHandle FParent;
  std::int64_t FNextOffset = 0;
  std::int64_t FMapSize = 0;
  std::uint32_t FFlags = 0;
};

class TNxFileMapView {
 public:
  // Maps ASize bytes from AOffset (a multiple of the granularity) of the map.
  TNxFileMapView(INxFileMap AParent, std::int64_t AOffset, std::size_t ASize, std::uint32_t ADesiredAccess);
  ~TNxFileMapView();
  TNxFileMapView(const TNxFileMapView&) = delete;
  TNxFileMapView& operator=(const TNxFileMapView&) = delete;

  std::uint8_t* GetBaseAddress() const { return FBaseAddr; }
  std::uint8_t* GetEndAddress() const { return FBaseAddr ? FBaseAddr + GetSize() : nullptr; }
  std::int64_t GetOffset() const { return FOffset; }
  std::size_t GetSize() const { return FBaseAddr ? FSize : 0; }
  bool InRange(std::int64_t AOffset) const;
  bool IsValid() const { return FBaseAddr != nullptr && FSize > 0; }
  // The address of file offset AOffset; null when the view is invalid or AOffset lies
  // before it. The caller keeps AOffset inside the view.
  std::uint8_t* MapOffsetToViewPointer(std::int64_t AOffset) const;

  // The system's allocation granularity, read once: 64 KiB on Windows; on POSIX the
  // larger of 64 KiB and the page size, so views have the same size everywhere.
  static std::uint32_t Granularity();
  static std::int64_t GetGranularOffset(std::int64_t AOffset);
  static std::int64_t GetGranularBytesToMap(std::int64_t ABytesToMap);

 private:
  std::uint8_t* FBaseAddr = nullptr;
  std::int64_t FOffset = 0;
  INxFileMap FParent;
  std::size_t FSize = 0;
};
