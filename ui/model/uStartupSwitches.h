#pragma once
// The start-up switches the main window applies to the program's own command line only
// (a line handed over by a second instance changes neither): "HASH" selects the
// algorithms for this and later runs, "LANG" the language for this run.

#include <optional>
#include <string>
#include <vector>

#include "uHashAlgorithms.h"

class TSettings;

struct TNxHashSwitch {
  bool Found = false;
  // The algorithms named, by any name or alias.
  TNxHashes Hashes;
  // Items that name no algorithm, so the window can say which were ignored.
  std::vector<std::string> Unknown;
};

// "-HASH:md5,sha-256" or "/hash=crc32" among AArgs (the arguments after the program
// token); items are separated by commas, empty ones skipped, blanks kept.
TNxHashSwitch ParseHashSwitch(const std::vector<std::string>& AArgs);
// Makes the named algorithms the selection when at least one was named; the selection
// stays as it was otherwise.
TNxHashSwitch ApplyHashSwitch(const std::vector<std::string>& AArgs, TSettings& ASettings);
// The same on the process's own arguments and settings, written unless read-only.
TNxHashSwitch ApplyHashSwitch();

// The "LANG" value among AArgs.
std::optional<std::string> LanguageSwitch(const std::vector<std::string>& AArgs);
