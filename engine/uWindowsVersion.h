#pragma once
// What the program makes of the system's version facts: the version code that every
// "Vista or later" test compares, the edition code, the product name and the one-line
// description; and the build time stored in a program file's headers. Portable: the
// facts are gathered elsewhere (integration/uWindowsFacts.h).

#include <cstdint>
#include <string>

// Versions newer than the tables know.
inline constexpr std::uint32_t WindowsVersionNewer = 0xFF000000;
inline constexpr std::uint32_t WindowsVersionVista = 0x60000;

struct TWindowsVersionInfo {
  bool NTPlatform = true;
  std::uint32_t Major = 0, Minor = 0, Build = 0;
  std::uint32_t ServicePackMajor = 0, ServicePackMinor = 0;
  std::uint32_t SuiteMask = 0;
  std::uint32_t ProductType = 0;  // 1 workstation, 2 domain controller, 3 server
  std::uint32_t ProductInfo = 0;  // GetProductInfo's type; 0 without it
  bool Windows64 = false;         // this 32-bit program runs under WOW64
  // Asked only where the tables need them.
  bool WmiOtherTypeDescription = false;  // 5.2 servers: Win32_OperatingSystem.OtherTypeDescription
  bool Starter = false, TabletPC = false, MediaCenter = false, ServerR2 = false;  // GetSystemMetrics
  bool FundamentalsInstalled = false;  // HKLM\SYSTEM\WPA\Fundamentals "Installed" > 0
};

// What the system runs in, when it is not real hardware.
enum class TVirtualization : std::uint8_t { virNone, virWine, virMicrosoft, virVMware, virParallels };
using enum TVirtualization;

// The code with the service-pack major number in bits 8 to 15 (except for newer versions).
std::uint32_t ComputeWindowsVersionCode(const TWindowsVersionInfo& AInfo);
std::uint16_t ComputeWindowsEdition(const TWindowsVersionInfo& AInfo, std::uint32_t AVersionCode);
// AWmiCaption is used for versions newer than the tables when it is not empty.
std::string WindowsProductName(const TWindowsVersionInfo& AInfo, std::uint32_t AVersionCode, std::uint16_t AEdition,
                               const std::string& AWmiCaption);
// The product name, then " (Version: major.minor.build", the service pack, the 64-bit
// note and ")".
std::string WindowsDescription(const std::string& AProductName, const TWindowsVersionInfo& AInfo);

// The build time in a 32-bit program file's headers, in seconds since 1970 (no time
// zone); 0 when the file cannot be read or is no such program.
std::uint32_t ReadBuildTimestamp(const std::string& AFileName);
// The same over the file's bytes.
std::uint32_t ReadBuildTimestampFromBytes(const std::string& ABytes);
// Seconds since 1970 of a DOS date (high 16 bits) and time (low 16 bits); false for a
// date or time that does not exist.
bool DosDateTimeToUnix(std::uint32_t ADosDateTime, std::uint32_t& ASeconds);
