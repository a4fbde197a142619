/*
 * Reads the HASH and LANG switches from an argument list. ParseHashSwitch splits the HASH value at
 * commas into the algorithms HashFromName accepts and the items it does not. ApplyHashSwitch hands
 * any accepted algorithms to the settings, and its form without parameters does so on the
 * process's own arguments and saves them.
 */
#include "uStartupSwitches.h"

#include "NxLib.CmdLineSwitches.h"
#include "uSettings.h"
#include "uSettingsStore.h"

TNxHashSwitch ParseHashSwitch(const std::vector<std::string>& AArgs) {
  TNxHashSwitch result;
  std::string value;
  result.Found = FindCmdLineSwitchValue(AArgs, "HASH", true, value);
  std::size_t pos = 0;
  // For "a,,b" the items are "a" and "b": the empty item between the commas fails end > pos and is
  // skipped, and pos = end + 1 steps past each comma and past the end of the value.
  while (result.Found && pos < value.size()) {
    std::size_t end = value.find(',', pos);
    if (end == std::string::npos) end = value.size();
    if (end > pos) {
      const std::string item = value.substr(pos, end - pos);
      TNxHash hash;
      if (HashFromName(item, hash))
        result.Hashes.Include(hash);
      else
        result.Unknown.push_back(item);
    }
    pos = end + 1;
  }
  return result;
}

TNxHashSwitch ApplyHashSwitch(const std::vector<std::string>& AArgs, TSettings& ASettings) {
  TNxHashSwitch result = ParseHashSwitch(AArgs);
  if (!result.Hashes.Empty()) ASettings.SetSelectedHashes(result.Hashes);
  return result;
}

TNxHashSwitch ApplyHashSwitch() {
  TNxHashSwitch result = ApplyHashSwitch(ProcessArguments(), *Settings());
  if (!result.Hashes.Empty()) SaveSettings();
  return result;
}

std::optional<std::string> LanguageSwitch(const std::vector<std::string>& AArgs) {
  std::string value;
  if (!FindCmdLineSwitchValue(AArgs, "LANG", true, value)) return std::nullopt;
  return value;
}
