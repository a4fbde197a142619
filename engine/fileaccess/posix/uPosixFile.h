#pragma once
// The POSIX side of names and descriptors. Internal to the file-access library.

#include <cstdint>
#include <string>

// open(2) of AName, taken as it is (a backslash is part of a POSIX name), that never
// blocks on a FIFO or device and never hands out a folder (which POSIX would open for
// reading); -1 on failure.
// ARegularSize, when given, receives a regular file's size (untouched for anything else).
int OpenDescriptor(const std::string& AName, int AFlags, unsigned AMode = 0666, std::int64_t* ARegularSize = nullptr);

// A block device's size by ioctl; false for anything else.
bool BlockDeviceSize(int ADescriptor, std::int64_t& ASize);
// A regular file's or block device's size; -1 for anything else.
std::int64_t DescriptorSize(int ADescriptor);
