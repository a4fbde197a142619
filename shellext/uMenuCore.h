#pragma once
// The portable pieces of the context-menu extension: the UTF-8 reader's
// decoding, the string-file and "language.info" rules, the choice of a language folder,
// placeholder conversion, the batch file's bytes, the bounded copy of the command
// strings and the once-only fill of the installed-locale cache. Nothing here includes
// <windows.h> or uses the program's libraries: the DLL carries only this and system
// calls. UTF-16 text is std::u16string (the Windows side views it as wchar_t).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvmenu {

using TText = std::u16string;
using TTextView = std::u16string_view;

inline constexpr char16_t DefaultMenuText[] = u"&Calculate hash with Quorvex";
inline constexpr char16_t DefaultHelpText[] = u"Calculate file hash with Quorvex";
inline constexpr char DefaultHelpTextA[] = "Calculate file hash with Quorvex";
inline constexpr char16_t VerbW[] = u"quorvex";
inline constexpr char VerbA[] = "quorvex";
inline constexpr std::int32_t MenuTextId = 101;
inline constexpr std::int32_t HelpTextId = 102;

// ASCII letters compared without regard to case (locale names and keys are ASCII).
bool SameTextIgnoreCase(TTextView A, TTextView B);
TText AsciiText(const char* AText);

// The UTF-8 reader of translation files: the content ends at its first zero byte, a leading
// byte-order mark is dropped, the rest must be valid UTF-8 (else false), and the text is
// split at line feeds, each line cut at its first carriage return or line feed. A file
// of zero bytes is the caller's failure (nothing was read).
bool DecodeUtf8Lines(const std::uint8_t* AData, std::size_t ASize, std::vector<TText>& ALines);

// The C library's reading of a long with automatic base, for a 32-bit long as on
// Windows: optional white space and sign, "0x"/"0X" hexadecimal, leading-zero octal or
// decimal, stopping at the first character that does not belong to the number. False on
// overflow; a text without digits reads as 0.
bool ReadAutoBaseInt(TTextView AText, std::int32_t& AValue);

// "The whole entry name is a number": decimal, or hexadecimal with a "0x" prefix, no
// sign, no blanks, fitting 32 bits.
bool ReadWholeNumber(const TText& AText, std::uint32_t& AValue);

// %, %0, %% ... become %s, %1$s, %s%s (ConvertPlaceholders).
TText ConvertPlaceholders(TTextView AValue);

// A string file's lines to (ID, converted text) pairs sorted by ID (stable, so the first
// of two lines with the same ID is the one found). With AOnly given, only lines with those
// IDs are kept: the menu needs two texts of a file that may hold a million.
using TStringTable = std::vector<std::pair<std::int32_t, TText>>;
TStringTable ParseStringTable(const std::vector<TText>& ALines, std::initializer_list<std::int32_t> AOnly = {});
const TText* FindString(const TStringTable& ATable, std::int32_t AId);

// The value of "AdditionalLocaleIDs" in a "language.info", split at commas, items as
// written, empty ones skipped; comment lines (";" as first non-blank) do not count.
std::vector<TText> AdditionalLocaleItems(const std::vector<TText>& ALines);

struct TLocalePair {
  TText Name;
  std::uint32_t Id = 0;
};

struct TLanguageFolder {
  TText Path;        // with trailing backslash
  TText LocaleName;  // may be empty
  std::uint32_t LocaleId = 0;
  // In the order "language.info" lists them, each name once without regard to case (of
  // equal names the first stays). Only a numeric item has its identifier here; names are
  // compared, never their identifiers.
  std::vector<TLocalePair> Additional;
  bool HasInfo = false;
  // Repeated names are found through a hash table of the names, in one pass: a list of
  // any length costs about as much as reading it (sorting two million names was the
  // larger part of a right click with a "language.info" at the size cap).
  void SetAdditional(std::vector<TLocalePair> APairs);
};

// Names ordered without regard to ASCII case.
bool LessIgnoreCase(const TText& A, const TText& B);

// Locale names to identifiers, looked up by name without regard to case in log n; of
// equal names the first given wins.
class TLocaleNameIndex {
 public:
  explicit TLocaleNameIndex(std::vector<TLocalePair> APairs);
  // 0 when the name is not there.
  std::uint32_t Find(const TText& AName) const;

 private:
  std::vector<TLocalePair> FPairs;
};

// The folder LoadTranslation reads: for each wanted name in order, the first folder by locale
// name, else the first by an additional locale; -1 when none. Folders without the
// has-info flag never count.
int ChooseLanguageFolder(const std::vector<TLanguageFolder>& AFolders, const std::vector<TText>& AWanted);

// Everything before the last "\", "/" or ":" (empty when there is none), and everything
// after the last "\".
TText DirectoryPart(const TText& APath);
TText FileNamePart(const TText& APath);

// The paths of a CF_HDROP block (DROPFILES: the list's offset in its first four bytes,
// the wide flag in bytes 16 to 19; then NUL-terminated names, an empty one ending the
// list), read in one pass and never beyond ASize. Wide names go to AWide, 8-bit ones
// (in the system's code page, for the caller to convert) to AAnsi. A name not terminated
// within the block is left out. False for a block too small for its header or whose
// list starts outside it.
bool ReadDropList(const std::uint8_t* AData, std::size_t ASize, std::vector<TText>& AWide,
                  std::vector<std::string>& AAnsi);

// The batch file the program reads: FF FE, then every path in UTF-16 little-endian followed by
// a line feed.
std::vector<std::uint8_t> BatchFileBytes(const std::vector<TText>& APaths);

// The safe string functions' bounded copy (StringCchCopy): size 0 or above 2147483647 is
// invalid (with a too-large size the first character is made the terminator, as the
// system's function does); a text that does not fit is cut to size - 1 characters.
enum class TCopyResult { Ok, Invalid, Truncated };
inline constexpr std::size_t MaxCopyChars = 2147483647u;
template <typename TChar>
TCopyResult BoundedCopy(TChar* ADest, std::size_t ASize, const TChar* ASource) {
  if (ASize == 0 || ADest == nullptr) return TCopyResult::Invalid;
  if (ASize > MaxCopyChars) {
    *ADest = TChar(0);
    return TCopyResult::Invalid;
  }
  std::size_t i = 0;
  for (; i + 1 < ASize && ASource[i] != TChar(0); ++i) ADest[i] = ASource[i];
  ADest[i] = TChar(0);
  return ASource[i] == TChar(0) ? TCopyResult::Ok : TCopyResult::Truncated;
}

// A value made once per process, also when several threads ask for it first at the same
// time: the first caller runs the fill under a lock, the others wait for it, and later
// calls read without locking. The fill must not throw.
template <typename T>
class TOnceFilled {
 public:
  template <typename TFill>
  const T& Get(TFill AFill) {
    if (!FDone.load(std::memory_order_acquire)) {
      std::lock_guard<std::mutex> lock(FLock);
      if (!FDone.load(std::memory_order_relaxed)) {
        AFill(FValue);
        FDone.store(true, std::memory_order_release);
      }
    }
    return FValue;
  }

 private:
  std::mutex FLock;
  std::atomic<bool> FDone{false};
  T FValue{};
};

}  // namespace qvmenu
