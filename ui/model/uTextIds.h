#pragma once
// Numbers of the built-in texts the window code asks the translation manager for, by
// what they say.

#include <cstdint>

inline constexpr std::int32_t StrCalculatingRemaining = 508;  // "Calculating... %s file(s) remaining."
inline constexpr std::int32_t StrPaused = 515;                // "Paused"
inline constexpr std::int32_t StrFileCount = 517;             // "%s file(s)."
