/*
 * Turns raw OS version fields into a version code, an edition number, a product name and a
 * description line, and reads a build time from an executable's PE headers.
 * ComputeWindowsVersionCode feeds ComputeWindowsEdition, both feed WindowsProductName, and
 * WindowsDescription wraps that name. Both build-time readers go through BuildTimestamp, whose
 * read callback lets a byte string and a file be handled alike.
 */
#include "uWindowsVersion.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

bool IsServer(const TWindowsVersionInfo& AInfo) { return AInfo.ProductType == 2 || AInfo.ProductType == 3; }

// The first text whose edition matches, or nothing.
const char* Pick(std::uint16_t AEdition, std::initializer_list<std::pair<std::uint16_t, const char*>> ATable) {
  for (const auto& [edition, text] : ATable)
    if (edition == AEdition) return text;
  // An empty string rather than null, so callers can append it or test its first character.
  return "";
}

// Maps a product-info value to the edition numbers that WindowsProductName's tables use. Unlisted
// values give 0, which matches no entry and adds no edition text.
std::uint16_t EditionFromProductInfo(std::uint32_t AType) {
  switch (AType) {
    case 1: return 32;
    case 2: return 3;
    case 3: return 5;
    case 4: case 10: case 72: return 64;
    case 5: return 4;
    case 6: case 7: return 16;
    case 8: return 96;
    case 9: return 256;
    case 11: return 1;
    case 12: return 97;
    case 13: case 16: return 17;
    case 14: case 27: case 84: return 65;
    case 17: return 112;
    case 18: return 128;
    case 19: return 272;
    case 20: return 145;
    case 21: return 144;
    case 22: return 147;
    case 23: return 146;
    case 25: return 257;
    case 33: return 1;
    case 47: return 2;
    case 48: case 69: case 103: return 16;
    case 49: return 17;
    case 59: case 60: case 61: case 62: return 288;
    case 98: return 4;
    case 99: case 100: case 101: return 3;
    case 121: return 320;
    case 122: return 321;
    default: return 0;
  }
}

}  // namespace

std::uint32_t ComputeWindowsVersionCode(const TWindowsVersionInfo& AInfo) {
  if (!AInfo.NTPlatform) return 0;
  const bool server = IsServer(AInfo);
  std::uint32_t code = 0;
  // The version sits in bits 16 and up and the service pack in bits 8 to 15. For example, 5.1 with
  // service pack 2 gives 0x30000 | 0x200 = 0x30200.
  if (AInfo.Major >= 1 && AInfo.Major <= 4) {
    code = 0x10000;
  } else if (AInfo.Major == 5) {
    switch (AInfo.Minor) {
      case 0: code = 0x20000; break;
      case 1: code = 0x30000; break;
      case 2:
        // Minor 2 splits three ways: servers by the WMI flag, 64-bit desktops share 5.1's code,
        // and other desktops get 0.
        if (server)
          code = AInfo.WmiOtherTypeDescription ? 0x50000 : 0x40000;
        else
          code = AInfo.Windows64 ? 0x30000 : 0;
        break;
      default: code = 0; break;
    }
  } else if (AInfo.Major == 6) {
    switch (AInfo.Minor) {
      case 0: code = server ? 0x70000 : 0x60000; break;
      case 1: code = server ? 0x90000 : 0x80000; break;
      case 2: code = server ? 0xB0000 : 0xA0000; break;
      case 3: code = server ? 0xD0000 : 0xC0000; break;
      // From 6.4 on, servers get WindowsVersionNewer, whose name comes from the WMI caption when
      // one is given.
      case 4: code = server ? WindowsVersionNewer : 0xE0000; break;
      default: code = WindowsVersionNewer; break;
    }
  } else if (AInfo.Major >= 7) {
    code = WindowsVersionNewer;
  }
  if (code == WindowsVersionNewer || code == 0) return code;
  return code | ((AInfo.ServicePackMajor & 0xFF) << 8);
}

std::uint16_t ComputeWindowsEdition(const TWindowsVersionInfo& AInfo, std::uint32_t AVersionCode) {
  // The service pack byte is masked off, so 0x30200 compares as 0x30000.
  const std::uint32_t version = AVersionCode == WindowsVersionNewer ? AVersionCode : AVersionCode & 0xFFFF0000;
  const std::uint32_t suite = AInfo.SuiteMask;
  // Suite bits are tested in order and the first set bit decides; a mask holding both 0x80 and 0x2
  // gives 96.
  if (version == 0x20000) {
    if (!IsServer(AInfo)) return 16;
    if (suite & 0x80) return 96;
    if (suite & 0x2) return 64;
    return 16;
  }
  if (version == 0x30000) {
    // Any 64-bit system with this code is edition 16, including the 5.2 desktops mapped here,
    // which later get the x64 suffix.
    if (AInfo.Windows64) return 16;
    if (suite & 0x200) return 3;
    if (AInfo.Starter) return 1;
    if (AInfo.TabletPC) return 48;
    if (AInfo.MediaCenter) return 32;
    if (suite & 0x40) return 288;
    if (AInfo.FundamentalsInstalled) return 304;
    return 16;
  }
  if (version == 0x40000) {
    if (suite & 0x80) return 96;
    if (suite & 0x2) return 64;
    if (suite & 0x400) return 112;
    if (suite & 0x2000) return 144;
    if (suite & 0x4000) return 128;
    return 16;
  }
  // Codes 0x60000 through 0xE0000 take their edition from ProductInfo alone; codes such as 0x10000
  // and 0x50000 give 0.
  if (version >= 0x60000 && version <= 0xE0000) return EditionFromProductInfo(AInfo.ProductInfo);
  return 0;
}

std::string WindowsProductName(const TWindowsVersionInfo& AInfo, std::uint32_t AVersionCode, std::uint16_t AEdition,
                               const std::string& AWmiCaption) {
  // The caption is used verbatim; without one, the default branch builds a numeric name.
  if (AVersionCode == WindowsVersionNewer && !AWmiCaption.empty()) return AWmiCaption;
  std::string name = "Microsoft\u00AE Windows\u00AE";
  const std::uint32_t version = AVersionCode == WindowsVersionNewer ? AVersionCode : AVersionCode & 0xFFFF0000;
  const char* const r2 = AInfo.ServerR2 ? " R2" : "";
  // Used by both Server 2008 cases for edition numbers that have no product name of their own.
  const auto serverEditions = [&] {
    return Pick(AEdition, {{16, " Standard Edition"}, {17, " Standard Edition"}, {64, " Enterprise Edition"},
                           {65, " Enterprise Edition"}, {96, " Datacenter Edition"}, {97, " Datacenter Edition"}});
  };
  switch (version) {
    case 0x20000:
      name += " 2000";
      name += Pick(AEdition, {{16, " Professional"}, {64, " Advanced Server"}, {96, " Datacenter Server"}});
      break;
    case 0x30000:
      if (AEdition == 304) {
        name += " Fundamentals for Legacy PCs";
        break;
      }
      name += " XP";
      name += Pick(AEdition, {{1, " Starter Edition"}, {3, " Home"}, {16, " Professional"},
                              {32, " Media Center Edition"}, {48, " Tablet PC Edition"}, {288, " Embedded"}});
      if (AEdition == 16 && AInfo.Windows64) name += " x64 Edition";
      break;
    case 0x40000:
      if (AEdition == 128) {
        name += " Compute Cluster Server";
      } else if (AEdition == 144) {
        name += std::string(" Storage Server 2003") + r2;
      } else {
        name += std::string(" Server 2003") + r2;
        name += Pick(AEdition, {{16, " Standard Edition"}, {64, " Enterprise Edition"}, {96, " Datacenter Edition"},
                                {112, " Web Edition"}});
      }
      break;
    case 0x60000:
      name += " Vista\u2122";
      name += Pick(AEdition, {{1, " Starter"}, {3, " Home Basic"}, {4, " Home Basic N"}, {5, " Home Premium"},
                              {16, " Business"}, {17, " Business N"}, {32, " Ultimate"}, {64, " Enterprise"}});
      break;
    case 0x70000:
      // A non-empty Pick result becomes the whole product name; otherwise the generic server name
      // and an edition suffix follow.
      if (const char* own = Pick(AEdition, {{112, " Web Server 2008"}, {128, " HPC Server 2008"},
                                            {144, " Storage Server 2008"}, {256, " Small Business Server 2008"}});
          *own) {
        name += own;
      } else {
        name += " Server 2008";
        name += serverEditions();
      }
      break;
    case 0x80000:
      name += " 7";
      name += Pick(AEdition, {{1, " Starter"}, {3, " Home Basic"}, {4, " Home Basic N"}, {5, " Home Premium"},
                              {16, " Professional"}, {17, " Professional N"}, {32, " Ultimate"}, {64, " Enterprise"}});
      break;
    case 0x90000:
      if (const char* own = Pick(AEdition, {{1, " Foundation"}, {112, " Web Server 2008 R2"},
                                            {128, " HPC Server 2008 R2"}, {144, " Storage Server 2008 R2"}});
          *own) {
        name += own;
      } else {
        name += " Server 2008 R2";
        name += serverEditions();
      }
      break;
    case 0xA0000:
    case 0xC0000:
      name += version == 0xC0000 ? " 8.1" : " 8";
      name += Pick(AEdition, {{4, " N"}, {16, " Pro"}, {17, " Pro N"}, {64, " Enterprise"}, {65, " Enterprise N"}});
      break;
    case 0xB0000:
    case 0xD0000:
      name += version == 0xD0000 ? " Server 2012 R2" : " Server 2012";
      name += Pick(AEdition, {{1, " Foundation"}, {16, " Standard"}, {96, " Datacenter"}, {288, " Essentials"}});
      break;
    case 0xE0000:
      name += " 10";
      name += Pick(AEdition, {{3, " Home"}, {4, " Home N"}, {16, " Pro"}, {17, " Pro N"}, {64, " Enterprise"},
                              {65, " Enterprise N"}, {320, " Education"}, {321, " Education N"}});
      break;
    // For example, a non-NT system (code 0) with version 4.10.100 gives "Microsoft® Windows®
    // 4.10.100", without "NT".
    default:
      if (AInfo.NTPlatform) name += " NT";
      name += ' ';
      name += std::to_string(AInfo.Major) + '.' + std::to_string(AInfo.Minor) + '.' + std::to_string(AInfo.Build);
      break;
  }
  return name;
}

std::string WindowsDescription(const std::string& AProductName, const TWindowsVersionInfo& AInfo) {
  // Major 6, minor 1, build 100, service pack 1.0 and 64-bit give "(Version: 6.1.100, Service Pack
  // 1, 64-bit Edition)".
  std::string text = AProductName + " (Version: ";
  text += std::to_string(AInfo.Major) + '.' + std::to_string(AInfo.Minor) + '.' + std::to_string(AInfo.Build);
  if (AInfo.ServicePackMajor > 0 || AInfo.ServicePackMinor > 0) {
    text += ", Service Pack ";
    text += std::to_string(AInfo.ServicePackMajor);
    if (AInfo.ServicePackMinor > 0) text += '.' + std::to_string(AInfo.ServicePackMinor);
  }
  if (AInfo.Windows64) text += ", 64-bit Edition";
  return text + ")";
}

// --- build time ---------------------------------------------------------------------------

namespace {

// Reads ASize bytes at AOffset; false when fewer are there.
using TReadAt = std::function<bool(std::uint64_t AOffset, std::size_t ASize, std::uint8_t* AData)>;

std::uint32_t Le32(const std::uint8_t* AData) {
  return static_cast<std::uint32_t>(AData[0]) | static_cast<std::uint32_t>(AData[1]) << 8 |
         static_cast<std::uint32_t>(AData[2]) << 16 | static_cast<std::uint32_t>(AData[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* AData) {
  return static_cast<std::uint16_t>(AData[0] | AData[1] << 8);
}

// Some linkers write this fixed stamp; the resource directory then holds the real time.
constexpr std::uint32_t FixedLinkerStamp = 0x2A425E19;

// Offset 60 of the DOS header holds the PE header's offset; without the DOS signature, the PE
// signature is sought at offset 0.
std::uint32_t BuildTimestamp(const TReadAt& AReadAt) {
  std::uint8_t dos[64];
  std::uint32_t header = 0;
  if (AReadAt(0, sizeof dos, dos) && dos[0] == 0x4D && dos[1] == 0x5A) header = Le32(dos + 60);
  // 248 bytes cover the 4-byte signature, the 20-byte file header and a 224-byte PE32 optional
  // header.
  std::uint8_t pe[248];
  if (!AReadAt(header, sizeof pe, pe) || pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) return 0;
  const std::uint32_t stamp = Le32(pe + 8);
  if (stamp != FixedLinkerStamp) return stamp;

  const std::uint16_t optionalSize = Le16(pe + 20);
  // Only PE32 (magic 0x10B) with a full optional header is searched, so the resource directory
  // entry at offset 136 is inside the buffer.
  if (optionalSize < 224 || Le16(pe + 24) != 0x10B) return stamp;
  const std::uint16_t sections = Le16(pe + 6);
  const std::uint32_t directory = Le32(pe + 136), directorySize = Le32(pe + 140);
  // Section headers are 40 bytes each, with the virtual address at 12, the raw size at 16 and the
  // file offset at 20.
  const std::uint64_t table = static_cast<std::uint64_t>(header) + 24 + optionalSize;
  for (std::uint16_t i = 0; i < sections; ++i) {
    std::uint8_t section[40];
    if (!AReadAt(table + 40ull * i, sizeof section, section)) return stamp;
    const std::uint32_t address = Le32(section + 12), rawSize = Le32(section + 16), rawPointer = Le32(section + 20);
    // Only a section holding the whole directory is used. For example, address 0x1000 with raw
    // size 0x800 holds a directory at 0x1200 of size 0x100, which is read at rawPointer + 0x200.
    if (address > directory ||
        static_cast<std::uint64_t>(address) + rawSize < static_cast<std::uint64_t>(directory) + directorySize)
      continue;
    std::uint8_t resources[16];
    if (!AReadAt(static_cast<std::uint64_t>(rawPointer) + (directory - address), sizeof resources, resources))
      return stamp;
    // Bytes 4 to 7 of the resource directory hold a packed DOS date and time; an invalid one falls
    // back to the header stamp.
    std::uint32_t seconds = 0;
    return DosDateTimeToUnix(Le32(resources + 4), seconds) ? seconds : stamp;
  }
  return stamp;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int AYear, unsigned AMonth, unsigned ADay) {
  // Years are shifted to begin in March, so the leap day ends its year, and era counts 400-year
  // cycles of 146097 days, rounding down for negative years.
  const int y = AYear - (AMonth <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March gives day - 1; January gives (153 * 10 + 2) / 5 = 306 plus day - 1.
  const unsigned doy = (153 * (AMonth + (AMonth > 2 ? -3 : 9)) + 2) / 5 + ADay - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

bool DosDateTimeToUnix(std::uint32_t ADosDateTime, std::uint32_t& ASeconds) {
  // The date half holds year-1980 in bits 9 to 15, month in 5 to 8 and day in 0 to 4; the time
  // half holds hour, minute and halved seconds.
  const std::uint32_t date = ADosDateTime >> 16, time = ADosDateTime & 0xFFFF;
  const int year = 1980 + static_cast<int>(date >> 9);
  const unsigned month = (date >> 5) & 0xF, day = date & 0x1F;
  const unsigned hour = time >> 11, minute = (time >> 5) & 0x3F, second = (time & 0x1F) * 2;
  static constexpr unsigned monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month 0 or 13, or a stored second field of 30 (60 seconds), is rejected and ASeconds is left
  // untouched.
  if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] || hour > 23 || minute > 59 || second > 59)
    return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return false;
  ASeconds = static_cast<std::uint32_t>(DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second);
  return true;
}

std::uint32_t ReadBuildTimestampFromBytes(const std::string& ABytes) {
  return BuildTimestamp([&](std::uint64_t AOffset, std::size_t ASize, std::uint8_t* AData) {
    // The offset is checked before subtracting, so the size test cannot wrap; a read past the end
    // fails rather than copying part of a block.
    if (AOffset > ABytes.size() || ABytes.size() - AOffset < ASize) return false;
    std::copy_n(ABytes.data() + AOffset, ASize, reinterpret_cast<char*>(AData));
    return true;
  });
}

std::uint32_t ReadBuildTimestamp(const std::string& AFileName) {
  // The name's bytes are taken as UTF-8; a file that cannot be opened gives 0.
  std::ifstream file(std::filesystem::path(std::u8string(AFileName.begin(), AFileName.end())), std::ios::binary);
  if (!file) return 0;
  return BuildTimestamp([&](std::uint64_t AOffset, std::size_t ASize, std::uint8_t* AData) {
    // An earlier short read leaves the stream failed, which would make this seek and read fail
    // too.
    file.clear();
    file.seekg(static_cast<std::streamoff>(AOffset));
    file.read(reinterpret_cast<char*>(AData), static_cast<std::streamsize>(ASize));
    return file.gcount() == static_cast<std::streamsize>(ASize);
  });
}
