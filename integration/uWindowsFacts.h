#pragma once
// The process-wide facts about the running system, gathered once and kept for the run:
// the version and edition codes every "Vista or later" and "64-bit Windows" test reads,
// the description the troubleshooting report starts with, whether the program runs
// under Wine or in a virtual machine, and whether this user may write the machine's
// classes.

#include <cstdint>
#include <string>

#include "uWindowsVersion.h"

const TWindowsVersionInfo& WindowsVersionInfo();
std::uint32_t WindowsVersionCode();
std::uint16_t WindowsEditionCode();
// This 32-bit program runs under WOW64; false for a 64-bit process and when the system
// cannot tell.
bool IsWindows64Bit();
// A 32-bit process on 64-bit Windows (WOW64): the 64-bit registry view that Explorer reads
// is written by the 64-bit helper.
inline bool ProcessIsWow64() { return IsWindows64Bit() && sizeof(void*) == 4; }
// WindowsVersionCode of at least Vista's (newer versions count).
bool WindowsIsVistaOrLater();
// The first line of the troubleshooting report.
std::string GetWindowsDescription();
// Wine (with its version when it tells), or the virtual machine the system runs in.
TVirtualization DetectVirtualization(std::string& AWineVersion);

// The current user may write to HKEY_LOCAL_MACHINE\Software\Classes, by an access check
// of the key's security against the token (not by trying to write); false when the
// system cannot tell.
bool MachineClassesWritable();
