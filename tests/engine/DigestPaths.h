#pragma once
// Every code path name built in for any algorithm or lane family, for tests that run
// one case table against each path; a path this processor lacks is skipped, as are
// algorithms that have no such path.

#include <algorithm>
#include <string>
#include <vector>

#include "uHashLanes.h"

inline void AddPathNames(std::vector<std::string>& ANames, const std::vector<TNxHashProvider>& AProviders) {
  for (const TNxHashProvider& p : AProviders)
    if (std::find(ANames.begin(), ANames.end(), p.Name) == ANames.end()) ANames.emplace_back(p.Name);
}

inline std::vector<std::string> AllDigestPaths() {
  std::vector<std::string> names;
  for (int i = 0; i < HashCount; ++i) {
    AddPathNames(names, HashProviders(HashAt(i)));
    AddPathNames(names, HashLaneProviders(HashAt(i)));
  }
  return names;
}

// The lane paths alone (shared message schedules of the SHA-2 families).
inline std::vector<std::string> AllLanePaths() {
  std::vector<std::string> names;
  for (int i = 0; i < HashCount; ++i) AddPathNames(names, HashLaneProviders(HashAt(i)));
  return names;
}

inline bool HasUsableProvider(TNxHash AHash, const std::string& AName) {
  for (const TNxHashProvider& p : HashProviders(AHash))
    if (p.Name == AName) return p.Usable;
  return false;
}
