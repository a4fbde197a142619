#pragma once
// What every fuzz target checks with: a property that does not hold names itself on
// standard error and aborts, which the fuzzer reports as a finding with its input.

#include <cstdio>
#include <cstdlib>

inline void Require(bool ACondition, const char* AWhat) {
  if (ACondition) return;
  std::fprintf(stderr, "broken: %s\n", AWhat);
  std::abort();
}
