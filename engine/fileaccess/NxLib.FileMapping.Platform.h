#pragma once
// The operating-system calls behind NxLib.FileMapping, one implementation per platform.
// Internal to the file-access library.

#include <cstddef>
#include <cstdint>
#include <string>

#include "NxLib.Stream.h"

namespace NxMapping {

std::uint32_t ReadAllocationGranularity();

TNxNativeHandle OpenFile(const std::string& AFileName, std::uint32_t ADesiredAccess, std::uint32_t AShareMode,
                         std::uint32_t ACreateDisposition, std::uint32_t AFlagsAndAttributes,
                         void* ASecurityAttributes);
void CloseFile(TNxNativeHandle AHandle);
std::int64_t FileSize(TNxNativeHandle AHandle);

// AFile invalid: a mapping backed by memory. AMaximumSize 0: the whole file.
TNxNativeHandle CreateMapping(TNxNativeHandle AFile, std::uint32_t AProtect, const std::string& AName,
                              void* AAttributes, std::int64_t AMaximumSize);
void CloseMapping(TNxNativeHandle AMapping);

// Null on failure.
void* MapView(TNxNativeHandle AMapping, std::uint32_t AProtect, std::uint32_t ADesiredAccess, std::int64_t AOffset,
              std::size_t ASize);
void UnmapView(void* ABase, std::size_t ASize);

}  // namespace NxMapping
