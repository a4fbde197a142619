#pragma once
// Start-up switches among the process's own arguments: "/NAME" or "-NAME", and value
// switches "/NAME:value" or "-NAME=value". The settings layer and the program's entry
// read them before any window exists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Splits a command line at blanks (every character up to U+0020); double quotes group
// blanks into a token and are removed. Backslashes have no special meaning.
std::vector<std::string> SplitCommandLineArguments(std::string_view ACmdLine);

// The process's own arguments, without the program token.
std::vector<std::string> ProcessArguments();

// Replaces the answer of ProcessArguments (tests); an empty function restores the
// process's own.
using TNxArgumentsSource = std::function<std::vector<std::string>()>;
void SetArgumentsSource(TNxArgumentsSource ASource);

// An argument that is "-" or "/" followed by exactly ASwitch (the case of A-Z ignored
// unless AIgnoreCase is false).
bool FindCmdLineSwitch(const std::vector<std::string>& AArgs, std::string_view ASwitch, bool AIgnoreCase = true);
bool FindCmdLineSwitch(std::string_view ASwitch, bool AIgnoreCase = true);

// The first argument that is "-" or "/", then ASwitch, then either nothing (an empty
// value) or ":" or "=" and the value. "-HASHES:md5" is not the switch "HASH". AValue is
// left alone when nothing matches.
bool FindCmdLineSwitchValue(const std::vector<std::string>& AArgs, std::string_view ASwitch, bool AIgnoreCase,
                            std::string& AValue);
bool FindCmdLineSwitchValue(std::string_view ASwitch, bool AIgnoreCase, std::string& AValue);
