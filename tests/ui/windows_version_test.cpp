// The system's version facts as the program names them, a program file's build time,
// and the troubleshooting report's lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TempFiles.h"
#include "uTroubleshooting.h"
#include "uWindowsVersion.h"

namespace {

// Builds a version record with a fixed build of 1000 and the given major, minor, product type (1
// unless given) and service pack major. Every other fact keeps the record's default, and rows that
// need another fact change the returned copy.
TWindowsVersionInfo Version(std::uint32_t AMajor, std::uint32_t AMinor, std::uint32_t AProductType = 1,
                            std::uint32_t AServicePack = 0) {
  TWindowsVersionInfo info;
  info.Major = AMajor;
  info.Minor = AMinor;
  info.Build = 1000;
  info.ProductType = AProductType;
  info.ServicePackMajor = AServicePack;
  return info;
}

// In these expectations the release sits in bits 16 and up and the service pack major in bits 8 to
// 15, so 5.1 with service pack 3 gives 0x30300. A record off the NT platform, a 5.2 record that is
// neither 64-bit nor of product type 2 or 3, and 0.0 all give 0.
TEST(WindowsVersion, CodeTable) {
  struct Case {
    TWindowsVersionInfo Info;
    std::uint32_t Code;
  };
  TWindowsVersionInfo notNT = Version(4, 10);
  notNT.NTPlatform = false;
  TWindowsVersionInfo xp64 = Version(5, 2);
  xp64.Windows64 = true;
  TWindowsVersionInfo homeServer = Version(5, 2, 3);
  homeServer.WmiOtherTypeDescription = true;
  // WmiOtherTypeDescription moves a 5.2 type-3 record from 0x40000 to 0x50000. A 6.4 type-3 record
  // and every release above 6.4 give WindowsVersionNewer, while 6.4 with type 1 still has its own
  // code.
  const Case cases[] = {
      {notNT, 0},
      {Version(4, 0), 0x10000},
      {Version(5, 0, 1, 4), 0x20400},
      {Version(5, 1, 1, 3), 0x30300},
      {Version(5, 2, 3, 2), 0x40200},
      {Version(5, 2, 2), 0x40000},
      {homeServer, 0x50000},
      {xp64, 0x30000},
      {Version(5, 2), 0},
      {Version(6, 0, 1, 2), 0x60200},
      {Version(6, 0, 3), 0x70000},
      {Version(6, 1, 1, 1), 0x80100},
      {Version(6, 1, 2), 0x90000},
      {Version(6, 2), 0xA0000},
      {Version(6, 2, 3), 0xB0000},
      {Version(6, 3), 0xC0000},
      {Version(6, 3, 3), 0xD0000},
      {Version(6, 4), 0xE0000},
      {Version(6, 4, 3), WindowsVersionNewer},
      {Version(6, 5, 1, 1), WindowsVersionNewer},
      {Version(10, 0, 1, 1), WindowsVersionNewer},
      {Version(0, 0), 0},
  };
  // The rows carry no names, so the streamed version and product type identify a failing row.
  for (const Case& c : cases)
    EXPECT_EQ(ComputeWindowsVersionCode(c.Info), c.Code)
        << c.Info.Major << "." << c.Info.Minor << " type " << c.Info.ProductType;
}

// Where a record sets several flags, the expected edition shows which one wins. The 0x200 suite
// bit beats Starter, Starter beats TabletPC, TabletPC beats MediaCenter, and the 0x40 suite bit
// beats FundamentalsInstalled. Windows64 on XP overrides the 0x200 bit and gives 16, the same as
// plain professional.
TEST(WindowsVersion, EditionTable) {
  struct Case {
    const char* Name;
    TWindowsVersionInfo Info;
    std::uint32_t Code;
    std::uint16_t Edition;
  };
  // Copies the base record, lets the lambda change the copy and returns it, so each row stays one
  // expression and xp and vista stay untouched.
  const auto with = [](TWindowsVersionInfo AInfo, auto AChange) {
    AChange(AInfo);
    return AInfo;
  };
  const TWindowsVersionInfo xp = Version(5, 1);
  const TWindowsVersionInfo vista = Version(6, 0);
  // Records with ProductInfo set take their edition from ProductInfo together with the code. An
  // unknown value such as 500 gives 0, and WindowsVersionNewer gives 0 whatever ProductInfo holds.
  const Case cases[] = {
      {"2000 workstation", Version(5, 0), 0x20000, 16},
      {"2000 datacenter", with(Version(5, 0, 3), [](auto& i) { i.SuiteMask = 0x82; }), 0x20000, 96},
      {"2000 advanced", with(Version(5, 0, 2), [](auto& i) { i.SuiteMask = 0x2; }), 0x20000, 64},
      {"XP x64", with(xp, [](auto& i) { i.Windows64 = true; i.SuiteMask = 0x200; }), 0x30000, 16},
      {"XP home", with(xp, [](auto& i) { i.SuiteMask = 0x200; i.Starter = true; }), 0x30000, 3},
      {"XP starter", with(xp, [](auto& i) { i.Starter = true; i.TabletPC = true; }), 0x30000, 1},
      {"XP tablet", with(xp, [](auto& i) { i.TabletPC = true; i.MediaCenter = true; }), 0x30000, 48},
      {"XP media center", with(xp, [](auto& i) { i.MediaCenter = true; }), 0x30300, 32},
      {"XP embedded", with(xp, [](auto& i) { i.SuiteMask = 0x40; i.FundamentalsInstalled = true; }), 0x30000, 288},
      {"XP fundamentals", with(xp, [](auto& i) { i.FundamentalsInstalled = true; }), 0x30000, 304},
      {"XP professional", xp, 0x30000, 16},
      {"2003 blade", with(Version(5, 2, 3), [](auto& i) { i.SuiteMask = 0x400; }), 0x40000, 112},
      {"2003 storage", with(Version(5, 2, 3), [](auto& i) { i.SuiteMask = 0x2000; }), 0x40000, 144},
      {"2003 compute", with(Version(5, 2, 3), [](auto& i) { i.SuiteMask = 0x4000; }), 0x40000, 128},
      {"Vista ultimate", with(vista, [](auto& i) { i.ProductInfo = 1; }), 0x60000, 32},
      {"7 enterprise", with(vista, [](auto& i) { i.ProductInfo = 72; }), 0x80000, 64},
      {"10 education N", with(vista, [](auto& i) { i.ProductInfo = 122; }), 0xE0000, 321},
      {"embedded range", with(vista, [](auto& i) { i.ProductInfo = 61; }), 0xA0000, 288},
      {"unknown type", with(vista, [](auto& i) { i.ProductInfo = 500; }), 0x60000, 0},
      {"newer", with(vista, [](auto& i) { i.ProductInfo = 48; }), WindowsVersionNewer, 0},
  };
  // Each row passes its own code rather than one computed from the record, so a 6.0 record can be
  // tested against 0xE0000 and the edition lookup is checked apart from ComputeWindowsVersionCode.
  for (const Case& c : cases) EXPECT_EQ(ComputeWindowsEdition(c.Info, c.Code), c.Edition) << c.Name;
}

// The name is the fixed prefix with registered marks plus a suffix chosen from code and edition.
// An edition unknown for its code falls back to the bare release: 999 on 0x30000 gives " XP", and
// 0 on 0xE0000 gives " 10". Service pack bits do not change the suffix, so 0x30200 with edition 3
// is still XP Home.
TEST(WindowsVersion, ProductNameTable) {
  struct Case {
    std::uint32_t Code;
    std::uint16_t Edition;
    const char* Name;
  };
  const Case cases[] = {
      {0x20000, 64, " 2000 Advanced Server"},
      {0x30000, 304, " Fundamentals for Legacy PCs"},
      {0x30200, 3, " XP Home"},
      {0x30000, 999, " XP"},
      {0x40000, 144, " Storage Server 2003"},
      {0x40000, 112, " Server 2003 Web Edition"},
      {0x60000, 4, " Vista\u2122 Home Basic N"},
      {0x70000, 256, " Small Business Server 2008"},
      {0x70000, 97, " Server 2008 Datacenter Edition"},
      {0x80100, 16, " 7 Professional"},
      {0x90000, 1, " Foundation"},
      {0x90000, 65, " Server 2008 R2 Enterprise Edition"},
      {0xA0000, 4, " 8 N"},
      {0xC0000, 17, " 8.1 Pro N"},
      {0xB0000, 288, " Server 2012 Essentials"},
      {0xD0000, 96, " Server 2012 R2 Datacenter"},
      {0xE0000, 320, " 10 Education"},
      {0xE0000, 0, " 10"},
  };
  // One plain 6.1 record serves every row, so in these rows the suffix depends only on code and
  // edition.
  const TWindowsVersionInfo info = Version(6, 1);
  for (const Case& c : cases)
    EXPECT_EQ(WindowsProductName(info, c.Code, c.Edition, ""), std::string("Microsoft\u00AE Windows\u00AE") + c.Name)
        << std::hex << c.Code << " " << std::dec << c.Edition;

  // The record's facts still matter for some names: Windows64 on a 5.2 record adds the x64 wording
  // to XP Professional, and ServerR2 inserts R2 into the 2003 server name.
  TWindowsVersionInfo xp64 = Version(5, 2);
  xp64.Windows64 = true;
  EXPECT_EQ(WindowsProductName(xp64, 0x30000, 16, ""), "Microsoft\u00AE Windows\u00AE XP Professional x64 Edition");
  TWindowsVersionInfo r2 = Version(5, 2, 3);
  r2.ServerR2 = true;
  EXPECT_EQ(WindowsProductName(r2, 0x40000, 64, ""), "Microsoft\u00AE Windows\u00AE Server 2003 R2 Enterprise Edition");

  // Newer than the table: WMI's caption, else the version after " NT".
  TWindowsVersionInfo newer = Version(10, 0);
  // A non-empty caption is returned as given, without the registered marks the table names carry.
  // The build appears only in the empty-caption form, as Major.Minor.Build, here 10.0.22631.
  newer.Build = 22631;
  EXPECT_EQ(WindowsProductName(newer, WindowsVersionNewer, 0, "Microsoft Windows 11 Pro"), "Microsoft Windows 11 Pro");
  const std::string plain = WindowsProductName(newer, WindowsVersionNewer, 0, "");
  EXPECT_EQ(plain, "Microsoft\u00AE Windows\u00AE NT 10.0.22631");
  // With no service pack and no 64-bit flag, nothing follows the build inside the parentheses.
  EXPECT_EQ(WindowsDescription(plain, newer), plain + " (Version: 10.0.22631)");
}

// A service pack prints as the major alone when the minor is 0, and as major.minor otherwise, even
// when the major is 0, so 0.1 appears. Windows64 adds the 64-bit Edition part after it.
TEST(WindowsVersion, Description) {
  TWindowsVersionInfo info = Version(5, 1, 1, 3);
  info.Build = 2600;
  EXPECT_EQ(WindowsDescription("X", info), "X (Version: 5.1.2600, Service Pack 3)");
  info.ServicePackMinor = 1;
  info.Windows64 = true;
  EXPECT_EQ(WindowsDescription("X", info), "X (Version: 5.1.2600, Service Pack 3.1, 64-bit Edition)");
  info.ServicePackMajor = 0;
  EXPECT_EQ(WindowsDescription("X", info), "X (Version: 5.1.2600, Service Pack 0.1, 64-bit Edition)");
}

// A 32-bit program file's first bytes: the MZ header pointing at the PE headers, one
// section holding the resource directory, and its 16-byte header.
class TProgramBytes {
 public:
  // Lays out, in 0x400 zero bytes, the PE fields a reader needs: the header offset at 60, the
  // signature at Pe, one section, the header stamp at Pe+8, the optional header size, and the
  // 32-bit magic 0x10B. The resource data directory entry sits at Pe+136, which is the optional
  // header's offset 112. The section maps virtual 0x2000 to file offset 0x200, so the directory at
  // 0x2010 lies at file offset 0x210.
  explicit TProgramBytes(std::uint32_t AStamp) : FBytes(0x400, '\0') {
    FBytes[0] = 'M';
    FBytes[1] = 'Z';
    Put32(60, Pe);
    std::memcpy(&FBytes[Pe], "PE\0\0", 4);
    Put16(Pe + 6, 1);      // sections
    Put32(Pe + 8, AStamp);
    Put16(Pe + 20, 224);   // optional header size
    Put16(Pe + 24, 0x10B);
    Put32(Pe + 136, 0x2010);  // resource directory address
    Put32(Pe + 140, 0x100);   // and size
    // Section headers follow the optional header, whose length is the size written at Pe+20.
    const std::size_t section = Pe + 24 + 224;
    Put32(section + 12, 0x2000);  // virtual address
    Put32(section + 16, 0x200);   // raw size
    Put32(section + 20, 0x200);   // raw pointer
  }
  // The resource directory's time stamp is its second 32-bit field. That is section file offset
  // 0x200, plus the directory's 0x10 offset inside the section, plus 4, giving 0x214.
  void SetResourceTime(std::uint32_t ADosDateTime) { Put32(0x200 + 0x10 + 4, ADosDateTime); }
  void Put16(std::size_t AAt, std::uint16_t AValue) { Put(AAt, AValue, 2); }
  void Put32(std::size_t AAt, std::uint32_t AValue) { Put(AAt, AValue, 4); }
  std::string Bytes() const { return FBytes; }
  static constexpr std::size_t Pe = 0x80;

 private:
  // Stores the value little-endian, lowest byte first, as PE fields are laid out.
  void Put(std::size_t AAt, std::uint32_t AValue, int ACount) {
    for (int i = 0; i < ACount; ++i) FBytes[AAt + i] = static_cast<char>(AValue >> (8 * i));
  }
  std::string FBytes;
};

// With this stamp in the header, the tests below expect the resource directory's time to win when
// it is usable and the stamp itself to be returned otherwise.
constexpr std::uint32_t FixedStamp = 0x2A425E19;
// 2015-06-15 10:20:30 as a DOS date and time.
constexpr std::uint32_t DosTime = ((35u << 9 | 6u << 5 | 15u) << 16) | (10u << 11 | 20u << 5 | 15u);
// DosTime read as UTC seconds since 1970, with no time-zone shift. Its seconds field holds 15
// because DOS time counts two-second steps, so 15 means 30.
constexpr std::uint32_t DosTimeSeconds = 1434363630;

// A header stamp with no resource time comes back unchanged. FixedStamp with a valid resource time
// returns the converted DosTime instead.
TEST(BuildTimestamp, HeaderStampOrResourceTime) {
  EXPECT_EQ(ReadBuildTimestampFromBytes(TProgramBytes(0x5F000000).Bytes()), 0x5F000000u);

  TProgramBytes fixed(FixedStamp);
  fixed.SetResourceTime(DosTime);
  EXPECT_EQ(ReadBuildTimestampFromBytes(fixed.Bytes()), DosTimeSeconds);

  struct Case {
    const char* Name;
    void (*Change)(TProgramBytes&);
    std::uint32_t Expected;
  };
  // Every row starts from FixedStamp, so an expectation of FixedStamp means the reader fell back
  // to the header. That happens with the 64-bit magic 0x20B, a 200-byte optional header, a
  // directory of 0x1000 bytes running past the section's 0x200, or a raw pointer of 0x10000 past
  // the file's end. An expectation of 0 means the PE headers themselves were rejected.
  const Case cases[] = {
      {"no resource time", [](TProgramBytes&) {}, FixedStamp},
      {"64-bit headers", [](TProgramBytes& b) { b.SetResourceTime(DosTime); b.Put16(TProgramBytes::Pe + 24, 0x20B); }, FixedStamp},
      {"short optional header", [](TProgramBytes& b) { b.SetResourceTime(DosTime); b.Put16(TProgramBytes::Pe + 20, 200); }, FixedStamp},
      {"no section holds it", [](TProgramBytes& b) { b.SetResourceTime(DosTime); b.Put32(TProgramBytes::Pe + 140, 0x1000); }, FixedStamp},
      {"beyond the file", [](TProgramBytes& b) { b.SetResourceTime(DosTime); b.Put32(0x80 + 24 + 224 + 20, 0x10000); }, FixedStamp},
      {"not a PE signature", [](TProgramBytes& b) { b.Put16(TProgramBytes::Pe, 0x454E); }, 0},
      {"header beyond the file", [](TProgramBytes& b) { b.Put32(60, 0x10000); }, 0},
  };
  // Each row builds fresh bytes, so one row's change cannot carry into the next.
  for (const Case& c : cases) {
    TProgramBytes bytes(FixedStamp);
    c.Change(bytes);
    EXPECT_EQ(ReadBuildTimestampFromBytes(bytes.Bytes()), c.Expected) << c.Name;
  }

  // Without "MZ" the PE headers are looked for at offset 0.
  std::string bare = TProgramBytes(1234).Bytes().substr(TProgramBytes::Pe);
  // Cutting at Pe puts the signature at offset 0, and the stamp at offset 8 is still found.
  EXPECT_EQ(ReadBuildTimestampFromBytes(bare), 1234u);
  // Text longer than a DOS header but with neither the MZ mark nor a PE signature gives 0, as does
  // empty input.
  EXPECT_EQ(ReadBuildTimestampFromBytes("just some text that is long enough to fill a DOS header's sixty-four bytes"), 0u);
  EXPECT_EQ(ReadBuildTimestampFromBytes(""), 0u);
}

// Write returns the written file's path. A file that is not a program, or a path that does not
// exist, gives 0 rather than an error.
TEST(BuildTimestamp, FromFiles) {
  TTempFiles files;
  const std::string program = TProgramBytes(0x5F000000).Bytes();
  EXPECT_EQ(ReadBuildTimestamp(files.Write("program.exe", std::vector<std::uint8_t>(program.begin(), program.end()))),
            0x5F000000u);
  EXPECT_EQ(ReadBuildTimestamp(files.Write("notes.txt", std::vector<std::uint8_t>(300, 'x'))), 0u);
  EXPECT_EQ(ReadBuildTimestamp(files.Root() + "/missing.exe"), 0u);
}

// The high word holds year minus 1980 in bits 9 to 15, the month in bits 5 to 8 and the day in
// bits 0 to 4. The low word holds the hour, minute and halved seconds.
TEST(BuildTimestamp, DosDateTimes) {
  std::uint32_t seconds = 0;
  EXPECT_TRUE(DosDateTimeToUnix(DosTime, seconds));
  EXPECT_EQ(seconds, DosTimeSeconds);
  // 2000 is divisible by 400 and so a leap year, which makes 29 February valid; 951782400 is that
  // day's midnight UTC.
  EXPECT_TRUE(DosDateTimeToUnix((20u << 9 | 2u << 5 | 29u) << 16, seconds));  // 2000-02-29
  EXPECT_EQ(seconds, 951782400u);
  // Rejected values: 0 (month and day 0), 29 February 2001 (not a leap year), month 13, hour 24,
  // and a seconds field of 30, which would mean 60 seconds.
  for (const std::uint32_t bad : {0u, (21u << 9 | 2u << 5 | 29u) << 16, (20u << 9 | 13u << 5 | 1u) << 16,
                                  ((20u << 9 | 1u << 5 | 1u) << 16) | (24u << 11), ((20u << 9 | 1u << 5 | 1u) << 16) | 30u})
    EXPECT_FALSE(DosDateTimeToUnix(bad, seconds)) << std::hex << bad;
}

// The description comes first, then a blank line, then the program with its PID, then "- " facts.
// With these facts the boot mode, virtualization, build time, integrity and DEP lines are all left
// out.
TEST(Troubleshooting, ReportLines) {
  TTroubleshootingFacts facts;
  facts.WindowsDescription = "Microsoft\u00AE Windows\u00AE 10 Pro (Version: 10.0.19045)";
  facts.ProgramFile = "C:\\Apps\\Quorvex.exe";
  facts.ProcessId = 4242;
  facts.FileVersion = "2.8.2.0";
  facts.AccountType = "Administrator (limited)";
  EXPECT_EQ(TroubleshootingReport(facts),
            (std::vector<std::string>{facts.WindowsDescription, "", "C:\\Apps\\Quorvex.exe (PID: 4242)",
                                      "- File version: 2.8.2.0", "- Portable mode: off", "- Installed: no",
                                      "- Account type: Administrator (limited)"}));

  // With every optional fact set, the system block gains boot mode and virtualization lines. Each
  // present menu library gets its own block after a blank line, and an empty version yields the
  // unable-to-read line in place of version and build time.
  facts.BootMode = 2;
  facts.Virtualization = virWine;
  facts.WineVersion = "8.0";
  facts.BuildTime = "1/2/2026 3:04 PM";
  facts.Portable = facts.Installed = true;
  facts.IntegrityLevel = 0x3000;
  facts.DepEnabled = true;
  facts.DepPermanent = true;
  facts.Menu32 = {true, "", ""};
  facts.Menu64 = {true, "2.8.2.0", "1/2/2026 3:00 PM"};
  EXPECT_EQ(TroubleshootingReport(facts),
            (std::vector<std::string>{facts.WindowsDescription, "- Boot mode: Safe with network",
                                      "- Wine detected (8.0).", "", "C:\\Apps\\Quorvex.exe (PID: 4242)",
                                      "- File version: 2.8.2.0", "- Build time: 1/2/2026 3:04 PM",
                                      "- Portable mode: on", "- Installed: yes",
                                      "- Account type: Administrator (limited)", "- Integrity level: High",
                                      "- DEP: Enabled (permanent)", "", "QuorvexMenu.dll present.",
                                      "- Unable to read version info from QuorvexMenu.dll.", "",
                                      "QuorvexMenu64.dll present.", "- File version: 2.8.2.0",
                                      "- Build time: 1/2/2026 3:00 PM"}));

  // Each row resets boot mode to 0, which prints Normal, and checks the third line for the
  // virtualization text. A kind given an empty version prints no parentheses. Integrity 0x2100,
  // which is none of 0x1000, 0x2000, 0x3000 or 0x4000, and an unset DEP state each drop their
  // line, and the counts below confirm no line is left.
  const struct {
    TVirtualization Kind;
    std::string Wine;
    std::uint32_t Integrity;
    std::optional<bool> Dep;
    const char* Third;
    const char* Integ;
    const char* DepLine;
  } cases[] = {
      {virWine, "", 0x1000, false, "- Wine detected.", "- Integrity level: Low", "- DEP: Disabled"},
      {virMicrosoft, "", 0x2000, std::nullopt, "- Virtualization: Microsoft", "- Integrity level: Medium", nullptr},
      {virVMware, "", 0x2100, true, "- Virtualization: VMware", nullptr, "- DEP: Enabled"},
      {virParallels, "", 0x4000, true, "- Virtualization: Parallels", "- Integrity level: System", "- DEP: Enabled"},
  };
  for (const auto& c : cases) {
    TTroubleshootingFacts f = facts;
    f.BootMode = 0;
    f.Virtualization = c.Kind;
    f.WineVersion = c.Wine;
    f.IntegrityLevel = c.Integrity;
    f.DepEnabled = c.Dep;
    f.DepPermanent = false;
    const std::vector<std::string> lines = TroubleshootingReport(f);
    EXPECT_EQ(lines[1], "- Boot mode: Normal");
    EXPECT_EQ(lines[2], c.Third);
    const auto has = [&](const char* ALine) { return std::find(lines.begin(), lines.end(), ALine) != lines.end(); };
    if (c.Integ) {
      EXPECT_TRUE(has(c.Integ)) << c.Integ;
    }
    if (c.DepLine) {
      EXPECT_TRUE(has(c.DepLine)) << c.DepLine;
    }
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("- Integrity"); }),
              c.Integ ? 1 : 0);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("- DEP"); }),
              c.DepLine ? 1 : 0);
  }
  // Every line, the last included, ends with CR LF, so an empty entry becomes an empty line.
  EXPECT_EQ(TroubleshootingText({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

// The five values are positional; the expectations fix each combination's label, and an
// all-default record gives Unknown.
TEST(Troubleshooting, AccountType) {
  EXPECT_EQ(AccountTypeText({2, false, false, true, false}), "Administrator (full)");
  EXPECT_EQ(AccountTypeText({3, true, false, true, false}), "Administrator (limited)");
  EXPECT_EQ(AccountTypeText({1, true, true, true, false}), "Administrator");
  EXPECT_EQ(AccountTypeText({0, false, true, true, true}), "Power User");
  EXPECT_EQ(AccountTypeText({0, false, false, true, true}), "User");
  EXPECT_EQ(AccountTypeText({0, false, false, false, true}), "Guest");
  EXPECT_EQ(AccountTypeText({}), "Unknown");
}

}  // namespace
