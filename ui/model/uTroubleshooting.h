#pragma once
// The troubleshooting report's lines, from facts the window gathers: the system, the
// program's process and installation, the account, and the extension files beside it.
// Nothing in it comes from the settings: no key or other secret can reach it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "uWindowsVersion.h"


struct TExtensionFileFacts {
  bool Present = false;
  std::string Version;    // empty: the file has no version information
  std::string BuildTime;  // empty: none could be read
};

struct TTroubleshootingFacts {
  std::string WindowsDescription;
  int BootMode = -1;  // SM_CLEANBOOT: 0, 1, 2; anything else leaves the line out
  TVirtualization Virtualization = virNone;
  std::string WineVersion;  // under Wine, when it tells
  std::string ProgramFile;
  std::uint32_t ProcessId = 0;
  std::string FileVersion;
  std::string BuildTime;  // empty: left out
  bool Portable = false;
  bool Installed = false;
  std::string AccountType;
  std::uint32_t IntegrityLevel = 0;  // the mandatory label's RID; 0: unknown
  std::optional<bool> DepEnabled;    // none: the system cannot tell
  bool DepPermanent = false;
  TExtensionFileFacts Menu32, Menu64;
};

std::vector<std::string> TroubleshootingReport(const TTroubleshootingFacts& AFacts);
// All lines, each ended by CR LF: what the memo shows and Copy puts on the clipboard.
std::string TroubleshootingText(const std::vector<std::string>& ALines);

// The process token's elevation type (1 default, 2 full, 3 limited; 0 unknown) and the
// built-in groups among its enabled groups.
struct TAccountFacts {
  int ElevationType = 0;
  bool Administrators = false, PowerUsers = false, Users = false, Guests = false;
};
std::string AccountTypeText(const TAccountFacts& AFacts);
