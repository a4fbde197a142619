#pragma once
// A code path of one digest kernel: its name (what benchmarks print and tests select),
// whether this processor can run it, and the function. Each kernel keeps a table of
// its paths best first, the portable code last, so that the first usable one wins.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "uCpuFeatures.h"
#include "uHash.h"

template <typename TFn>
struct TNxDigestPath {
  std::string_view Name;
  bool (*Usable)(const TNxCpuFeatures&);
  TFn Fn;
};

inline bool AlwaysUsable(const TNxCpuFeatures&) { return true; }

// A kernel that advances several states of one family (eight words each, one after
// another in AStates) over the same blocks, computing each block's message schedule once.
template <typename TWord>
using TNxLanesFn = void (*)(TWord* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount);

template <typename TWord>
struct TNxLanePath {
  std::string_view Name;
  bool (*Usable)(const TNxCpuFeatures&);
  TNxLanesFn<TWord> Fn;
  // The fewest lanes from which this beats hashing the variants one after another on
  // their own best paths (measured); 0 for never.
  std::size_t MinLanes;
};

template <typename TPath>
const TPath& BestPath(std::span<const TPath> APaths) {
  for (const auto& p : APaths)
    if (p.Usable(CpuFeatures())) return p;
  return APaths.back();
}

// The named path when this processor can run it, else null.
template <typename TPath>
const TPath* FindUsablePath(std::span<const TPath> APaths, std::string_view AName) {
  for (const auto& p : APaths)
    if (p.Name == AName) return p.Usable(CpuFeatures()) ? &p : nullptr;
  return nullptr;
}

// The paths' names, best first, and whether this processor can run each.
template <typename TPath>
std::vector<TNxHashProvider> PathProviders(std::span<const TPath> APaths) {
  std::vector<TNxHashProvider> result;
  for (const auto& p : APaths) result.push_back({p.Name, p.Usable(CpuFeatures())});
  return result;
}
