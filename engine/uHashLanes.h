#pragma once
// Several algorithms hashing the same bytes as one unit. SHA-224 and SHA-256 share
// their message schedule, and so do the four SHA-512 variants: where the processor has
// a path that runs such siblings side by side (vector lanes, or interleaved SHA
// instructions), one unit computes the schedule once per block and advances every
// state with it. Any other algorithm is a unit of its own over its INxHashAlgorithm.
// The calculator's algorithm set is a list of units; single use stays with
// CreateHashAlgorithm.

#include <memory>
#include <string_view>
#include <vector>

#include "uHash.h"

class INxHashLanes {
 public:
  virtual ~INxHashLanes() = default;
  virtual TNxHashes Hashes() const = 0;
  // The code path in use.
  virtual std::string_view Provider() const = 0;
  virtual void HashInit() = 0;
  virtual void HashUpdate(const void* ABuffer, std::size_t ASize) = 0;
  // Finishes every algorithm of the unit into AValues, without allocating once the unit
  // has finished before. The unit is reset afterwards, as a single algorithm is after
  // HashFinal.
  virtual void HashFinal(TNxDigestValues& AValues) = 0;
};
using INxHashLanesPtr = std::unique_ptr<INxHashLanes>;

// How AHashes divide into units on this processor, in ordinal order of their first
// members: siblings share a unit when their best lane path gains from it.
std::vector<TNxHashes> HashLaneGroups(TNxHashes AHashes);

// A unit over AHashes (one algorithm, or siblings of one family) on the best path for
// it; null when AHashes is empty or mixes families. Not initialised.
INxHashLanesPtr CreateHashLanes(TNxHashes AHashes);
// The same on a named path: for members of a family with lanes the named lane path
// (one lane too), for any other algorithm its own named path. Null when AHashes cannot
// take that path or this processor lacks it.
INxHashLanesPtr CreateHashLanes(TNxHashes AHashes, std::string_view AProvider);

// The lane paths of AHash's family, best first; empty when the family has none.
std::vector<TNxHashProvider> HashLaneProviders(TNxHash AHash);
