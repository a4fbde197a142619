#pragma once
// Numbers of the built-in texts the window code asks the translation manager for, by
// what they say.

#include <cstdint>

inline constexpr std::int32_t StrCalculatingRemaining = 508;  // "Calculating... %s file(s) remaining."
inline constexpr std::int32_t StrPaused = 515;                // "Paused"
inline constexpr std::int32_t StrFileCount = 517;             // "%s file(s)."
inline constexpr std::int32_t StrCalculatingPercent = 509;        // "Calculating... %s %%"
inline constexpr std::int32_t StrCalculatingPercentPaused = 510;  // "Calculating... %s %% [ Paused ]"
inline constexpr std::int32_t StrQueued = 511;
inline constexpr std::int32_t StrError = 513;
inline constexpr std::int32_t StrErrorCannotOpen = 514;
inline constexpr std::int32_t StrCanceled = 521;
inline constexpr std::int32_t StrNoItemsFound = 586;
inline constexpr std::int32_t StrErrorFileNotFound = 608;
