#pragma once
// Every code path name built in for any algorithm or lane family, for tests that run
// one case table against each path; a path this processor lacks is skipped, as are
// algorithms that have no such path.

#include <algorithm>
#include <string>
#include <vector>

#include "uHashLanes.h"

inline std::vector<std::string> AllDigestPaths() {
  std::vector<std::string> names;
  auto add = [&](const std::vector<TNxHashProvider>& AProviders) {
    for (const TNxHashProvider& p : AProviders)
      if (std::find(names.begin(), names.end(), p.Name) == names.end()) names.emplace_back(p.Name);
  };
  for (int i = 0; i < HashCount; ++i) {
    add(HashProviders(HashAt(i)));
    add(HashLaneProviders(HashAt(i)));
  }
  return names;
}

// The lane paths alone (shared message schedules of the SHA-2 families).
inline std::vector<std::string> AllLanePaths() {
  std::vector<std::string> names;
  for (int i = 0; i < HashCount; ++i)
    for (const TNxHashProvider& p : HashLaneProviders(HashAt(i)))
      if (std::find(names.begin(), names.end(), p.Name) == names.end()) names.emplace_back(p.Name);
  return names;
}

inline bool HasUsableProvider(TNxHash AHash, const std::string& AName) {
  for (const TNxHashProvider& p : HashProviders(AHash))
    if (p.Name == AName) return p.Usable;
  return false;
}
