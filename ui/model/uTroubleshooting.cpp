/*
 * Turns gathered facts into report lines: a system block, then the program block, then one block
 * per extension file present, each block after the first opened by an empty line.
 * TroubleshootingText joins the lines, and AccountTypeText picks the single label for the account
 * line.
 */
#include "uTroubleshooting.h"

namespace {

// A missing file adds nothing; otherwise an empty separator line, the name, then the version or a
// note that it could not be read, and the build time only when known.
void ExtensionBlock(std::vector<std::string>& ALines, const std::string& AName, const TExtensionFileFacts& AFile) {
  if (!AFile.Present) return;
  ALines.emplace_back();
  ALines.push_back(AName + " present.");
  ALines.push_back(AFile.Version.empty() ? "- Unable to read version info from " + AName + "."
                                         : "- File version: " + AFile.Version);
  if (!AFile.BuildTime.empty()) ALines.push_back("- Build time: " + AFile.BuildTime);
}

}  // namespace

std::vector<std::string> TroubleshootingReport(const TTroubleshootingFacts& AFacts) {
  std::vector<std::string> lines;
  lines.push_back(AFacts.WindowsDescription);
  static const char* const bootModes[] = {"Normal", "Safe", "Safe with network"};
  // Values outside 0..2 leave the boot-mode line out rather than index past bootModes.
  if (AFacts.BootMode >= 0 && AFacts.BootMode <= 2)
    lines.push_back(std::string("- Boot mode: ") + bootModes[AFacts.BootMode]);
  switch (AFacts.Virtualization) {
    case virWine:
      lines.push_back(AFacts.WineVersion.empty() ? "- Wine detected." : "- Wine detected (" + AFacts.WineVersion + ").");
      break;
    case virMicrosoft: lines.push_back("- Virtualization: Microsoft"); break;
    case virVMware: lines.push_back("- Virtualization: VMware"); break;
    case virParallels: lines.push_back("- Virtualization: Parallels"); break;
    case virNone: break;
  }
  lines.emplace_back();
  lines.push_back(AFacts.ProgramFile + " (PID: " + std::to_string(AFacts.ProcessId) + ")");
  lines.push_back("- File version: " + AFacts.FileVersion);
  if (!AFacts.BuildTime.empty()) lines.push_back("- Build time: " + AFacts.BuildTime);
  lines.push_back(std::string("- Portable mode: ") + (AFacts.Portable ? "on" : "off"));
  lines.push_back(std::string("- Installed: ") + (AFacts.Installed ? "yes" : "no"));
  lines.push_back("- Account type: " + AFacts.AccountType);
  static const char* const levels[] = {"Low", "Medium", "High", "System"};
  // Only whole multiples of 0x1000 from 0x1000 to 0x4000 get a name: 0x2000 gives index 2 - 1 = 1,
  // "Medium"; 0 or 0x2100 leaves the line out.
  if (AFacts.IntegrityLevel != 0 && AFacts.IntegrityLevel % 0x1000 == 0 && AFacts.IntegrityLevel <= 0x4000)
    lines.push_back(std::string("- Integrity level: ") + levels[AFacts.IntegrityLevel / 0x1000 - 1]);
  // An empty optional leaves the DEP line out; "(permanent)" is added only when DEP is enabled.
  if (AFacts.DepEnabled)
    lines.push_back(*AFacts.DepEnabled ? std::string("- DEP: Enabled") + (AFacts.DepPermanent ? " (permanent)" : "")
                                       : "- DEP: Disabled");
  ExtensionBlock(lines, "QuorvexMenu.dll", AFacts.Menu32);
  ExtensionBlock(lines, "QuorvexMenu64.dll", AFacts.Menu64);
  return lines;
}

std::string TroubleshootingText(const std::vector<std::string>& ALines) {
  std::string text;
  // Every line, the last included, ends with CR LF, so an empty line becomes just CR LF and an
  // empty list an empty string.
  for (const std::string& line : ALines) text += line + "\r\n";
  return text;
}

std::string AccountTypeText(const TAccountFacts& AFacts) {
  // The elevation type wins over group membership; groups are then tried from most to least
  // privileged, so a token in both Administrators and Users reads as "Administrator".
  if (AFacts.ElevationType == 2) return "Administrator (full)";
  if (AFacts.ElevationType == 3) return "Administrator (limited)";
  if (AFacts.Administrators) return "Administrator";
  if (AFacts.PowerUsers) return "Power User";
  if (AFacts.Users) return "User";
  if (AFacts.Guests) return "Guest";
  return "Unknown";
}
