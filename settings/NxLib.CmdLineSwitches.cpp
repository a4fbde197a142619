/*
 * Finds switches in the process's arguments, or in a list supplied by a replaceable source for
 * tests. ProcessArguments uses the source set by SetArgumentsSource, else the platform's list, and
 * both FindCmdLineSwitch and FindCmdLineSwitchValue scan that list front to back.
 * SplitCommandLineArguments tokenises a raw command line on its own.
 */
#include "NxLib.CmdLineSwitches.h"

#include "NxLib.SettingsPlatform.h"
#include "uText.h"

namespace {

TNxArgumentsSource& ArgumentsSource() {
  // Empty by default, which makes ProcessArguments fall back to the platform's arguments.
  static TNxArgumentsSource source;
  return source;
}

bool IsSwitchChar(char C) { return C == '-' || C == '/'; }

bool SameName(std::string_view A, std::string_view B, bool AIgnoreCase) {
  return AIgnoreCase ? SameTextAscii(A, B) : A == B;
}

}  // namespace

std::vector<std::string> SplitCommandLineArguments(std::string_view ACmdLine) {
  // Control characters and the space all count as blanks.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::vector<std::string> tokens;
  std::size_t i = 0;
  for (;;) {
    while (i < ACmdLine.size() && isBlank(ACmdLine[i])) ++i;
    if (i >= ACmdLine.size()) break;
    std::string token;
    bool quoted = false;
    // A quote toggles grouping and is dropped. Example: a"b c"d gives the single token "ab cd"; a
    // quote left open runs to the end of the line.
    for (; i < ACmdLine.size() && (quoted || !isBlank(ACmdLine[i])); ++i) {
      if (ACmdLine[i] == '"')
        quoted = !quoted;
      else
        token += ACmdLine[i];
    }
    // A pair of quotes alone yields an empty token, which is kept.
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::vector<std::string> ProcessArguments() {
  if (ArgumentsSource()) return ArgumentsSource()();
  return SystemProcessArguments();
}

void SetArgumentsSource(TNxArgumentsSource ASource) { ArgumentsSource() = std::move(ASource); }

bool FindCmdLineSwitch(const std::vector<std::string>& AArgs, std::string_view ASwitch, bool AIgnoreCase) {
  for (const std::string& arg : AArgs)
    if (!arg.empty() && IsSwitchChar(arg[0]) && SameName(std::string_view(arg).substr(1), ASwitch, AIgnoreCase))
      return true;
  return false;
}

bool FindCmdLineSwitch(std::string_view ASwitch, bool AIgnoreCase) {
  return FindCmdLineSwitch(ProcessArguments(), ASwitch, AIgnoreCase);
}

bool FindCmdLineSwitchValue(const std::vector<std::string>& AArgs, std::string_view ASwitch, bool AIgnoreCase,
                            std::string& AValue) {
  for (const std::string& arg : AArgs) {
    // The argument must be longer than the name alone to hold the switch character in front.
    if (arg.size() <= ASwitch.size() || !IsSwitchChar(arg[0])) continue;
    // Only the name's own length is compared, so "-LANGUAGE" still matches "LANG" here and is
    // rejected by the separator check below.
    if (!SameName(std::string_view(arg).substr(1, ASwitch.size()), ASwitch, AIgnoreCase)) continue;
    // Exactly "/NAME" or "-NAME" gives an empty value.
    if (arg.size() == ASwitch.size() + 1) {
      AValue.clear();
      return true;
    }
    const char separator = arg[ASwitch.size() + 1];
    // Example: "-LANG:de" gives the separator ':' and the value "de"; any other character after
    // the name lets the scan go on to the next argument.
    if (separator == ':' || separator == '=') {
      AValue = arg.substr(ASwitch.size() + 2);
      return true;
    }
  }
  return false;
}

bool FindCmdLineSwitchValue(std::string_view ASwitch, bool AIgnoreCase, std::string& AValue) {
  return FindCmdLineSwitchValue(ProcessArguments(), ASwitch, AIgnoreCase, AValue);
}
