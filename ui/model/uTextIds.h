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
// "%s matched, %s did not match, %s missing, %s unreadable."
inline constexpr std::int32_t StrVerificationSummary = 740;

// Filters and search.
inline constexpr std::int32_t StrShowAll = 182;
inline constexpr std::int32_t StrShowInvalids = 183;
inline constexpr std::int32_t StrShowErrors = 184;
inline constexpr std::int32_t StrSearchPlaceholder = 581;  // "Search"
inline constexpr std::int32_t StrShowLabel = 582;          // "Show"
inline constexpr std::int32_t StrFilterInvalids = 584;     // "Invalids"
inline constexpr std::int32_t StrFilterError = 587;        // "Error"
inline constexpr std::int32_t StrFilterAllCount = 605;      // "All (%s)"
inline constexpr std::int32_t StrFilterInvalidsCount = 606;  // "Invalids (%s)"
inline constexpr std::int32_t StrFilterErrorsCount = 607;    // "Errors (%s)"

// Details and the algorithm list.
inline constexpr std::int32_t StrClose = 319;
inline constexpr std::int32_t StrSelectAllItems = 321;  // "Select all"
inline constexpr std::int32_t StrSelectNone = 322;
inline constexpr std::int32_t StrPrevious = 325;        // "< Previous"
inline constexpr std::int32_t StrNext = 326;            // "Next >"
inline constexpr std::int32_t StrSelectHashAlgorithms = 522;
inline constexpr std::int32_t StrFileName = 567;
inline constexpr std::int32_t StrFileSize = 568;
inline constexpr std::int32_t StrBlockSize = 569;
inline constexpr std::int32_t StrBlockOffset = 570;
inline constexpr std::int32_t StrDigests = 571;
inline constexpr std::int32_t StrDigest = 572;
inline constexpr std::int32_t StrHash = 573;
inline constexpr std::int32_t StrComparisonDigest = 574;
inline constexpr std::int32_t StrUnknown = 575;
inline constexpr std::int32_t StrOtherAlgorithms = 650;
inline constexpr std::int32_t StrSizeWithBytes = 670;  // "%s (%s bytes)"

// Main window commands.
inline constexpr std::int32_t StrCalculateMenu = 103;  // "&Calculate"
inline constexpr std::int32_t StrStopCaption = 520;    // "Stop"

// The compare dialog: a field holding no digest in any display form.
inline constexpr std::int32_t StrNotADigest = 701;  // "Not a digest in hexadecimal, Base32 or Base64."

// Refusals of a command line.
inline constexpr std::int32_t StrBatchUnreadable = 720;   // "The batch file '%s' could not be read."
inline constexpr std::int32_t StrBatchKept = 721;         // "'%s' was not deleted: it is not a batch file of Quorvex."
inline constexpr std::int32_t StrSwitchNotANumber = 722;  // "%s: '%s' is not a valid number. The switch was ignored."

inline constexpr std::int32_t StrEnterPath = 723;  // "Enter the path of a file or folder."

// The algorithm button.
inline constexpr std::int32_t StrSelectHashesHint = 591;  // "Click here to select hash algorithms"
inline constexpr std::int32_t StrAlgorithmCount = 730;    // "%s algorithms"
inline constexpr std::int32_t StrCopyDigest = 731;        // "Copy &digest"
