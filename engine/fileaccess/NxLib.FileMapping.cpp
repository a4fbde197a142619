/*
 * Opens a file, maps it and cuts views of it through the platform layer; each object holds a
 * shared pointer to the one it was made from, so the whole chain stays alive while a view is read.
 * CreateView rounds requests out to whole granules inside FMapSize and records the end of each
 * view in FNextOffset, so views asked for with a negative offset walk the mapping in order.
 */
#include "NxLib.FileMapping.h"

#include <cstdint>
#include <limits>

#include "NxLib.FileMapping.Platform.h"

TNxFileHandle::TNxFileHandle(const std::string& AFileName, std::uint32_t ADesiredAccess, std::uint32_t AShareMode,
                             std::uint32_t ACreateDisposition, std::uint32_t AFlagsAndAttributes,
                             void* ASecurityAttributes)
    : FFileName(AFileName) {
  FHandle = NxMapping::OpenFile(AFileName, ADesiredAccess, AShareMode, ACreateDisposition, AFlagsAndAttributes,
                                ASecurityAttributes);
}

TNxFileHandle::~TNxFileHandle() {
  if (IsHandleValid()) NxMapping::CloseFile(FHandle);
}

INxFileMap TNxFileHandle::CreateMap(std::uint32_t AFlags, const std::string& AName, void* AAttributes,
                                    std::int64_t AMaximumSize) {
  // Null when this handle is not owned by a shared pointer; otherwise the new map keeps the file
  // open through it.
  INxFileHandle self = weak_from_this().lock();
  if (!self) return nullptr;
  return std::make_shared<TNxFileMap>(std::move(self), AFlags, AName, AAttributes, AMaximumSize);
}

std::int64_t TNxFileHandle::GetFileSize() const { return IsHandleValid() ? NxMapping::FileSize(FHandle) : -1; }

TNxFileMap::TNxFileMap(INxFileHandle AParent, std::uint32_t AFlags, const std::string& AName, void* AAttributes,
                       std::int64_t AMaximumSize)
    : FParent(std::move(AParent)), FFlags(AFlags) {
  // A negative size counts as 0; with a file, 0 asks for the whole file, and FMapSize then takes
  // the file's size.
  std::int64_t size = AMaximumSize < 0 ? 0 : AMaximumSize;
  std::int64_t fileSize = 0;
  TNxNativeHandle file = InvalidNativeHandle;
  if (FParent) {
    // An unopened parent must not fall through to a memory-backed mapping, and an
    // empty file cannot be mapped at all.
    if (!FParent->IsHandleValid()) return;
    fileSize = FParent->GetFileSize();
    if (fileSize <= 0) return;
    if (size >= fileSize) size = fileSize;
    file = FParent->GetHandle();
  } else if (size == 0) {
    // A memory-backed mapping needs a size, so 0 leaves the map without a handle.
    return;
  }
  FHandle = NxMapping::CreateMapping(file, AFlags, AName, AAttributes, size);
  if (FHandle != InvalidNativeHandle) FMapSize = size == 0 ? fileSize : size;
}

TNxFileMap::~TNxFileMap() {
  if (IsHandleValid()) NxMapping::CloseMapping(FHandle);
}

INxFileMapView TNxFileMap::CreateView(std::size_t ANumberOfBytesToMap, std::int64_t AOffset,
                                      std::uint32_t ADesiredAccess) {
  if (!IsHandleValid()) return nullptr;
  INxFileMap self = weak_from_this().lock();
  if (!self) return nullptr;
  if (AOffset < 0) AOffset = FNextOffset;
  // A sequential walk that has passed the end stops here with null.
  if (AOffset >= FMapSize) return nullptr;

  // Lengths count from the granule the view starts on, so an unaligned request stays
  // covered and a rounded-up length never reaches past the end of the mapping.
  const std::int64_t start = TNxFileMapView::GetGranularOffset(AOffset);
  // With a granularity of 65536, AOffset 70000, 100 bytes and FMapSize 200000: start 65536,
  // remaining 134464, wanted 4564, length 65536, next offset 131072.
  const std::int64_t remaining = FMapSize - start;
  std::int64_t length = remaining;
  const auto requested = static_cast<std::uint64_t>(ANumberOfBytesToMap);
  // A request of 0 bytes, or one that reaches the end anyway, maps everything that remains from
  // start.
  if (requested != 0 && requested < static_cast<std::uint64_t>(remaining)) {
    const std::int64_t wanted = static_cast<std::int64_t>(ANumberOfBytesToMap) + (AOffset - start);
    length = TNxFileMapView::GetGranularBytesToMap(wanted);
    if (length > remaining) length = remaining;
  }

  FNextOffset = start + length;
  if (FNextOffset < FMapSize) FNextOffset = TNxFileMapView::GetGranularOffset(FNextOffset);

  // A 32-bit process cannot map more than its address space: such a view stays invalid
  // rather than being cut to a wrapped size.
  const bool fits = static_cast<std::uint64_t>(length) <= std::numeric_limits<std::size_t>::max();
  // A size of 0 makes the view skip mapping, so it reports itself invalid.
  return std::make_shared<TNxFileMapView>(std::move(self), start, fits ? static_cast<std::size_t>(length) : 0,
                                          ADesiredAccess);
}

bool TNxFileMap::ReachedEndOfMap() const {
  if (FNextOffset >= FMapSize) return true;
  // The file may have shrunk since the mapping was made.
  return FParent && FNextOffset >= FParent->GetFileSize();
}

TNxFileMapView::TNxFileMapView(INxFileMap AParent, std::int64_t AOffset, std::size_t ASize,
                               std::uint32_t ADesiredAccess)
    : FOffset(AOffset), FParent(std::move(AParent)), FSize(ASize) {
  // Without a valid map, or with a size of 0, nothing is mapped and the view stays invalid.
  if (!FParent || !FParent->IsHandleValid() || ASize == 0) return;
  FBaseAddr = static_cast<std::uint8_t*>(
      NxMapping::MapView(FParent->GetHandle(), FParent->Flags(), ADesiredAccess, AOffset, ASize));
}

TNxFileMapView::~TNxFileMapView() {
  if (FBaseAddr) NxMapping::UnmapView(FBaseAddr, FSize);
}

bool TNxFileMapView::InRange(std::int64_t AOffset) const {
  // The range is half-open: the offset one past the view's last byte is outside it.
  return IsValid() && AOffset >= FOffset && static_cast<std::uint64_t>(AOffset - FOffset) < FSize;
}

std::uint8_t* TNxFileMapView::MapOffsetToViewPointer(std::int64_t AOffset) const {
  if (!IsValid() || AOffset < FOffset) return nullptr;
  // The end address itself is allowed: it closes a half-open range.
  if (static_cast<std::uint64_t>(AOffset - FOffset) > FSize) return nullptr;
  return FBaseAddr + (AOffset - FOffset);
}

std::uint32_t TNxFileMapView::Granularity() {
  // Function-local static: the system is asked once, on first use.
  static const std::uint32_t granularity = NxMapping::ReadAllocationGranularity();
  return granularity;
}

std::int64_t TNxFileMapView::GetGranularOffset(std::int64_t AOffset) {
  if (AOffset <= 0) return 0;
  // Rounds down to the start of a granule, so 70000 gives 65536 with a granularity of 65536.
  return AOffset - AOffset % Granularity();
}

std::int64_t TNxFileMapView::GetGranularBytesToMap(std::int64_t ABytesToMap) {
  if (ABytesToMap <= 0) return 0;
  const std::int64_t g = Granularity();
  const std::int64_t rest = ABytesToMap % g;
  if (rest == 0) return ABytesToMap;
  // Rounding up stops at the largest multiple that fits in an int64, so a value near the maximum
  // cannot overflow.
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max() / g * g;
  return ABytesToMap > largest ? largest : ABytesToMap - rest + g;
}
