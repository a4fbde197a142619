/*
 * Text helpers for the context-menu DLL, all on UTF-16 text and folding case for ASCII letters
 * only. Raw bytes become lines through strict UTF-8 decoding. Lines of the form "id=text" become a
 * table sorted by id that FindString searches, with C-style positional placeholders. Locale names
 * are de-duplicated, indexed and matched to language folders. Two Windows formats are handled: the
 * CF_HDROP file list is parsed into names, and paths are written as a UTF-16LE line file.
 */
#include "uMenuCore.h"

#include <cstring>

#include "uSeededHash.h"

namespace qvmenu {

namespace {

char16_t FoldAscii(char16_t C) { return (C >= u'a' && C <= u'z') ? char16_t(C - u'a' + u'A') : C; }

// Uses the C isspace set: space plus tab, line feed, vertical tab, form feed and carriage return
// (0x09 to 0x0D).
bool IsCSpace(char16_t C) { return C == u' ' || (C >= u'\t' && C <= u'\r'); }

int DigitValue(char16_t C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'z') return C - u'a' + 10;
  if (C >= u'A' && C <= u'Z') return C - u'A' + 10;
  // 99 is above every base used, so any non-digit ends a digit loop.
  return 99;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Written into
// room made once (no sequence has more UTF-16 units than bytes), not unit by unit.
bool DecodeUtf8(const std::uint8_t* AData, std::size_t ASize, TText& AOut) {
  // Every UTF-8 sequence gives no more UTF-16 units than it has bytes (four bytes give two units),
  // so ASize units are always enough.
  AOut.resize(ASize);
  char16_t* out = AOut.data();
  std::size_t n = 0, i = 0;
  while (i < ASize) {
    const std::uint8_t b = AData[i];
    if (b < 0x80) {
      out[n++] = char16_t(b);
      ++i;
      continue;
    }
    std::size_t extra;
    std::uint32_t code, minimum;
    if ((b & 0xE0) == 0xC0) {
      extra = 1, code = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, code = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, code = b & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    // Counts the bytes left after the lead byte; a sequence cut off by the end of the input fails.
    if (ASize - i - 1 < extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const std::uint8_t c = AData[i + k];
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    // For example, C0 80 decodes to 0, which is below the 0x80 minimum for two bytes, and so is
    // rejected as overlong.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code < 0x10000) {
      out[n++] = char16_t(code);
    } else {
      code -= 0x10000;
      // For example, U+1F600 gives 0xF600 after the subtraction, which becomes the pair D83D DE00.
      out[n++] = char16_t(0xD800 + (code >> 10));
      out[n++] = char16_t(0xDC00 + (code & 0x3FF));
    }
    i += extra + 1;
  }
  AOut.resize(n);
  return true;
}

}  // namespace

bool SameTextIgnoreCase(TTextView A, TTextView B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (FoldAscii(A[i]) != FoldAscii(B[i])) return false;
  return true;
}

TText AsciiText(const char* AText) {
  TText result;
  for (; *AText; ++AText) result.push_back(char16_t(static_cast<unsigned char>(*AText)));
  return result;
}

// The input ends at its first zero byte, and a leading UTF-8 byte-order mark is skipped; any
// invalid line fails the whole text and leaves ALines empty.
bool DecodeUtf8Lines(const std::uint8_t* AData, std::size_t ASize, std::vector<TText>& ALines) {
  ALines.clear();
  for (std::size_t i = 0; i < ASize; ++i)
    if (AData[i] == 0) {
      ASize = i;
      break;
    }
  if (ASize >= 3 && AData[0] == 0xEF && AData[1] == 0xBB && AData[2] == 0xBF) AData += 3, ASize -= 3;
  // Each line decoded from its bytes straight into its own text: a line feed byte is never
  // part of a longer sequence, and a sequence cut off by one fails as it would in the
  // whole text. Lines as a string list reads them: a final line feed does not start
  // another line.
  std::size_t start = 0;
  while (start < ASize) {
    const void* feed = std::memchr(AData + start, '\n', ASize - start);
    const std::size_t end = feed ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(feed) - AData) : ASize;
    TText line;
    if (!DecodeUtf8(AData + start, end - start, line)) {
      ALines.clear();
      return false;
    }
    const std::size_t cut = line.find(u'\r');
    // Everything from the first carriage return on is dropped, so CR LF line ends read the same as
    // LF alone.
    if (cut != TText::npos) line.resize(cut);
    ALines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

// Reads the way strtol does with base 0. A leading 0x means hex only when a hex digit follows it;
// otherwise a leading 0 means octal. Reading stops at the first non-digit, and text with no digits
// gives 0 and true.
bool ReadAutoBaseInt(TTextView AText, std::int32_t& AValue) {
  std::size_t i = 0;
  while (i < AText.size() && IsCSpace(AText[i])) ++i;
  bool negative = false;
  if (i < AText.size() && (AText[i] == u'+' || AText[i] == u'-')) negative = AText[i++] == u'-';
  int base = 10;
  if (i < AText.size() && AText[i] == u'0') {
    if (i + 2 < AText.size() && (AText[i + 1] == u'x' || AText[i + 1] == u'X') && DigitValue(AText[i + 2]) < 16) {
      base = 16;
      i += 2;
    } else {
      base = 8;
    }
  }
  // The negative limit is one larger, so "-2147483648" is accepted and -2147483649 overflows.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  std::uint64_t value = 0;
  bool overflow = false;
  for (; i < AText.size(); ++i) {
    const int digit = DigitValue(AText[i]);
    if (digit >= base) break;
    if (!overflow) {
      value = value * base + digit;
      if (value > limit) overflow = true;
    }
  }
  if (overflow) return false;
  AValue = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value)) : static_cast<std::int32_t>(value);
  return true;
}

// Unlike ReadAutoBaseInt, every character must be a digit and there is no sign; "0x" alone, an
// empty text, or anything above 0xFFFFFFFF gives false.
bool ReadWholeNumber(const TText& AText, std::uint32_t& AValue) {
  std::size_t i = 0;
  int base = 10;
  if (AText.size() > 2 && AText[0] == u'0' && (AText[1] == u'x' || AText[1] == u'X')) base = 16, i = 2;
  if (i >= AText.size()) return false;
  std::uint64_t value = 0;
  for (; i < AText.size(); ++i) {
    const int digit = DigitValue(AText[i]);
    if (digit >= base) return false;
    value = value * base + digit;
    if (value > 0xFFFFFFFFull) return false;
  }
  AValue = static_cast<std::uint32_t>(value);
  return true;
}

// Turns 0-based "%n" into 1-based positional "%n+1$s" and a "%" without digits into "%s". For
// example, "%0 of %1" becomes "%1$s of %2$s", and "50%" becomes "50%s".
TText ConvertPlaceholders(TTextView AValue) {
  TText result;
  result.reserve(AValue.size() + 8);
  std::size_t i = 0;
  while (i < AValue.size()) {
    const char16_t c = AValue[i++];
    result.push_back(c);
    if (c != u'%') continue;
    const std::size_t start = i;
    while (i < AValue.size() && AValue[i] >= u'0' && AValue[i] <= u'9') ++i;
    const TTextView digits = AValue.substr(start, i - start);
    if (digits.empty()) {
      result.push_back(u's');
      continue;
    }
    std::uint64_t n = 0;
    bool overflow = false;
    for (const char16_t d : digits) {
      n = n * 10 + (d - u'0');
      if (n > 2147483647ull) {
        overflow = true;
        break;
      }
    }
    // A number above 2147483647 becomes "%s" followed by its digits left as text.
    if (overflow) {
      result.push_back(u's');
      result += digits;
    } else {
      const std::string number = std::to_string(n + 1);
      result.append(number.begin(), number.end());
      result += u"$s";
    }
  }
  return result;
}

// Lines are skipped when they are blank, start with ';', or have no key or value around '='; an id
// of 0 or one that cannot be read is skipped too. A non-empty AOnly keeps only the ids it lists.
TStringTable ParseStringTable(const std::vector<TText>& ALines, std::initializer_list<std::int32_t> AOnly) {
  TStringTable table;
  for (const TText& line : ALines) {
    if (line.empty() || line[0] == u';') continue;
    const std::size_t eq = line.find(u'=');
    if (eq == TText::npos || eq == 0 || eq + 1 >= line.size()) continue;
    std::int32_t id = 0;
    const TTextView view(line);
    if (!ReadAutoBaseInt(view.substr(0, eq), id) || id == 0) continue;
    if (AOnly.size() != 0 && std::find(AOnly.begin(), AOnly.end(), id) == AOnly.end()) continue;
    table.emplace_back(id, ConvertPlaceholders(view.substr(eq + 1)));
  }
  // Files mostly come in order: checking costs a fraction of sorting.
  const auto byId = [](const auto& A, const auto& B) { return A.first < B.first; };
  // The stable sort keeps repeated ids in file order, so FindString's lower_bound returns the
  // earliest line's text.
  if (!std::is_sorted(table.begin(), table.end(), byId)) std::stable_sort(table.begin(), table.end(), byId);
  return table;
}

// Needs ATable sorted by id, as ParseStringTable returns it; a missing id gives null.
const TText* FindString(const TStringTable& ATable, std::int32_t AId) {
  const auto it = std::lower_bound(ATable.begin(), ATable.end(), AId,
                                   [](const auto& AItem, std::int32_t AKey) { return AItem.first < AKey; });
  return it != ATable.end() && it->first == AId ? &it->second : nullptr;
}

// Only the first uncommented line whose text before '=' equals the key, ignoring ASCII case, is
// used. Spaces count, so "AdditionalLocaleIDs = x" does not match. Its value is split at commas,
// items are not trimmed, and empty ones are dropped.
std::vector<TText> AdditionalLocaleItems(const std::vector<TText>& ALines) {
  constexpr TTextView key = u"AdditionalLocaleIDs";
  std::vector<TText> items;
  for (const TText& line : ALines) {
    const std::size_t first = line.find_first_not_of(u" \t");
    if (first != TText::npos && line[first] == u';') continue;
    const std::size_t eq = line.find(u'=');
    const TTextView whole(line);
    if (!SameTextIgnoreCase(whole.substr(0, eq), key)) continue;
    const TTextView value = eq == TText::npos ? TTextView() : whole.substr(eq + 1);
    items.reserve(static_cast<std::size_t>(std::count(value.begin(), value.end(), u',')) + 1);
    std::size_t start = 0;
    // Runs until start passes the end, so the last item after the final comma is also taken.
    while (start <= value.size()) {
      std::size_t comma = value.find(u',', start);
      if (comma == TTextView::npos) comma = value.size();
      if (comma > start) items.emplace_back(value.substr(start, comma - start));
      start = comma + 1;
    }
    break;
  }
  return items;
}

bool LessIgnoreCase(const TText& A, const TText& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                      [](char16_t X, char16_t Y) { return FoldAscii(X) < FoldAscii(Y); });
}

namespace {

// Sorted by name without regard to case, each name once: the first given of equal names.
void SortUniqueByName(std::vector<TLocalePair>& APairs) {
  // The stable sort keeps equal names in their given order, so unique keeps the first one.
  std::stable_sort(APairs.begin(), APairs.end(),
                   [](const TLocalePair& A, const TLocalePair& B) { return LessIgnoreCase(A.Name, B.Name); });
  APairs.erase(std::unique(APairs.begin(), APairs.end(),
                           [](const TLocalePair& A, const TLocalePair& B) { return SameTextIgnoreCase(A.Name, B.Name); }),
               APairs.end());
}

}  // namespace

// Drops every later pair whose name repeats an earlier one, ignoring ASCII case, and keeps the
// rest in their given order. The table size is a power of two, at least 16 and at least 1.5 times
// the pair count; for example, 20 pairs give 32 slots.
void TLanguageFolder::SetAdditional(std::vector<TLocalePair> APairs) {
  const std::uint64_t seed = ProcessHashSeed();
  // Slots hold a kept pair's position plus one (0: empty) and the upper half of its
  // name's hash, so that names are compared only where the hashes agree; at most two
  // thirds full.
  struct TSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Pair = 0;
  };
  std::size_t size = 16;
  while (size < APairs.size() + APairs.size() / 2) size *= 2;
  std::vector<TSlot> slots(size);
  const std::size_t mask = size - 1;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < APairs.size(); ++i) {
    bool repeated = false;
    const std::uint64_t hash = SeededHash(APairs[i].Name, FoldAscii, seed);
    const auto upper = static_cast<std::uint32_t>(hash >> 32);
    // Linear probing: the next slot wraps around through the mask, and a free slot always exists
    // because the table is never full.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      if (slots[at].Pair == 0) {
        slots[at] = {upper, static_cast<std::uint32_t>(kept + 1)};
        break;
      }
      if (slots[at].Hash == upper && SameTextIgnoreCase(APairs[slots[at].Pair - 1].Name, APairs[i].Name)) {
        repeated = true;
        break;
      }
    }
    if (repeated) continue;
    // kept never exceeds i, so moving pairs down within the same vector overwrites only pairs
    // already handled.
    if (kept != i) APairs[kept] = std::move(APairs[i]);
    ++kept;
  }
  APairs.resize(kept);
  Additional = std::move(APairs);
}

TLocaleNameIndex::TLocaleNameIndex(std::vector<TLocalePair> APairs) : FPairs(std::move(APairs)) {
  SortUniqueByName(FPairs);
}

// The lower_bound is valid because the constructor sorted FPairs with the same comparison; 0 means
// the name was not found.
std::uint32_t TLocaleNameIndex::Find(const TText& AName) const {
  const auto it = std::lower_bound(FPairs.begin(), FPairs.end(), AName,
                                   [](const TLocalePair& APair, const TText& AKey) { return LessIgnoreCase(APair.Name, AKey); });
  return it != FPairs.end() && SameTextIgnoreCase(it->Name, AName) ? it->Id : 0;
}

// Each wanted name is tried in order, first against every folder's own locale name and then
// against their additional names, so the order of AWanted outranks folder order; folders without
// info never match, and -1 means none matched.
int ChooseLanguageFolder(const std::vector<TLanguageFolder>& AFolders, const std::vector<TText>& AWanted) {
  for (const TText& wanted : AWanted) {
    if (wanted.empty()) continue;
    for (std::size_t i = 0; i < AFolders.size(); ++i)
      if (AFolders[i].HasInfo && SameTextIgnoreCase(AFolders[i].LocaleName, wanted)) return static_cast<int>(i);
    for (std::size_t i = 0; i < AFolders.size(); ++i) {
      if (!AFolders[i].HasInfo) continue;
      for (const TLocalePair& pair : AFolders[i].Additional)
        if (SameTextIgnoreCase(pair.Name, wanted)) return static_cast<int>(i);
    }
  }
  return -1;
}

// The cut is at the last '\\', '/' or ':'; for example, "C:\\A\\m.dll" gives "C:\\A", and a name
// with none of these gives empty text.
TText DirectoryPart(const TText& APath) {
  const std::size_t p = APath.find_last_of(u"\\/:");
  return p == TText::npos ? TText() : APath.substr(0, p);
}

TText FileNamePart(const TText& APath) {
  const std::size_t p = APath.find_last_of(u'\\');
  return p == TText::npos ? APath : APath.substr(p + 1);
}

// The header is read as DROPFILES in little-endian order: the list offset is at byte 0 and the
// wide flag at byte 16. False comes only for a short header or an offset past the end; a list
// without names still gives true.
bool ReadDropList(const std::uint8_t* AData, std::size_t ASize, std::vector<TText>& AWide,
                  std::vector<std::string>& AAnsi) {
  AWide.clear();
  AAnsi.clear();
  constexpr std::size_t HeaderSize = 20;
  if (AData == nullptr || ASize < HeaderSize) return false;
  auto dword = [&](std::size_t AAt) {
    return std::uint32_t(AData[AAt]) | std::uint32_t(AData[AAt + 1]) << 8 | std::uint32_t(AData[AAt + 2]) << 16 |
           std::uint32_t(AData[AAt + 3]) << 24;
  };
  const std::size_t start = dword(0);
  const bool wide = dword(16) != 0;
  if (start > ASize) return false;
  if (wide) {
    std::size_t i = start;
    while (i + 1 < ASize) {
      TText name;
      bool ended = false;
      for (; i + 1 < ASize; i += 2) {
        const char16_t c = char16_t(AData[i] | AData[i + 1] << 8);
        if (c == 0) {
          i += 2;
          ended = true;
          break;
        }
        name.push_back(c);
      }
      // An empty name marks the end of the list, and a name that runs past the data without a
      // terminator is dropped.
      if (!ended || name.empty()) break;
      AWide.push_back(std::move(name));
    }
  } else {
    std::size_t i = start;
    while (i < ASize) {
      const void* nul = std::memchr(AData + i, 0, ASize - i);
      if (!nul) break;
      const std::size_t end = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - AData);
      // An empty name ends the list here as well.
      if (end == i) break;
      AAnsi.emplace_back(reinterpret_cast<const char*>(AData + i), end - i);
      i = end + 1;
    }
  }
  return true;
}

// Writes UTF-16LE with the FF FE byte-order mark and one path per line; every line, including the
// last, ends with a line feed only.
std::vector<std::uint8_t> BatchFileBytes(const std::vector<TText>& APaths) {
  std::vector<std::uint8_t> bytes{0xFF, 0xFE};
  auto put = [&](char16_t C) {
    bytes.push_back(static_cast<std::uint8_t>(C & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(C >> 8));
  };
  for (const TText& path : APaths) {
    for (const char16_t c : path) put(c);
    put(u'\n');
  }
  return bytes;
}

}  // namespace qvmenu
