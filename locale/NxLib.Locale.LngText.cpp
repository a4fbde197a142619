#include "NxLib.Locale.LngText.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "NxLib.FileUtils.TextFiles.h"
#include "NxLib.Locale.Files.h"
#include "NxLib.Unicode.h"
#include "uText.h"

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

std::string_view TrimStart(std::string_view AText) {
  while (!AText.empty() && IsBlank(AText.front())) AText.remove_prefix(1);
  return AText;
}

std::string_view TrimBlanks(std::string_view AText) {
  AText = TrimStart(AText);
  while (!AText.empty() && IsBlank(AText.back())) AText.remove_suffix(1);
  return AText;
}

// "12=text" as number and text; false when there is no "=" or no non-zero number.
bool SplitNumbered(std::string_view ALine, std::int32_t& AID, std::string_view& ARest) {
  const std::size_t eq = ALine.find('=');
  if (eq == std::string_view::npos || !ParseLngInteger(ALine.substr(0, eq), AID) || AID == 0) return false;
  ARest = ALine.substr(eq + 1);
  return true;
}

char EscapedChar(char C) {
  switch (C) {
    case '"': case '\'': case '?': case '\\': return C;
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return 0;
  }
}

// Into ATokens, which the caller keeps for every line: a list of its own per line was an
// allocation per element of a large file.
void SplitAtBlanks(std::string_view ALine, std::vector<std::string_view>& ATokens) {
  ATokens.clear();
  while (true) {
    ALine = TrimStart(ALine);
    if (ALine.empty()) return;
    std::size_t end = 0;
    while (end < ALine.size() && !IsBlank(ALine[end])) ++end;
    ATokens.push_back(ALine.substr(0, end));
    ALine.remove_prefix(end);
  }
}

}  // namespace

bool ParseLngInteger(std::string_view AText, std::int32_t& AValue) {
  AText = TrimBlanks(AText);
  int base = 10;
  bool negative = false;
  if (!AText.empty() && AText.front() == '$') {
    base = 16;
    AText.remove_prefix(1);
  } else if (AText.size() > 2 && AText[0] == '0' && (AText[1] == 'x' || AText[1] == 'X')) {
    base = 16;
    AText.remove_prefix(2);
  } else if (!AText.empty() && (AText.front() == '-' || AText.front() == '+')) {
    negative = AText.front() == '-';
    AText.remove_prefix(1);
  }
  // from_chars would take a second sign; only digits may follow.
  if (AText.empty() || AText.front() == '-' || AText.front() == '+') return false;
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), v, base);
  if (ec != std::errc() || end != AText.data() + AText.size()) return false;
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  AValue = static_cast<std::int32_t>(v);
  return true;
}

std::string_view Unquoted(std::string_view AText) {
  if (AText.size() >= 2 && AText.front() == '"' && AText.back() == '"') return AText.substr(1, AText.size() - 2);
  return AText;
}

std::string UnescapeLngText(std::string_view AText) {
  std::string r;
  r.reserve(AText.size());
  AppendUnescapedLngText(r, AText);
  return r;
}

void AppendUnescapedLngText(std::string& AOut, std::string_view AText) {
  bool inReference = false;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (inReference && c == ')') {
      AOut += LngReferenceClose;
      inReference = false;
      continue;
    }
    if (c != '\\' || i + 1 == AText.size()) {
      AOut += c;
      continue;
    }
    const char next = AText[i + 1];
    if (next == '(' && !inReference) {
      AOut += LngReferenceOpen;
      inReference = true;
      ++i;
    } else if (const char e = EscapedChar(next)) {
      AOut += e;
      ++i;
    } else {
      AOut += c;
    }
  }
}

std::string ConvertLngPlaceholders(std::string_view AText, std::string_view AVariableIndex) {
  std::string r;
  r.reserve(AText.size() + 8);
  AppendLngPlaceholders(r, AText, AVariableIndex);
  return r;
}

void AppendLngPlaceholders(std::string& AOut, std::string_view AText, std::string_view AVariableIndex) {
  bool inReference = false;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == LngReferenceOpen) inReference = true;
    if (c == LngReferenceClose) inReference = false;
    if (c != '%' || inReference) {
      AOut += c;
      continue;
    }
    if (i + 1 == AText.size() || AText[i + 1] == '%') {
      AOut += "%%";
      ++i;
      continue;
    }
    const char next = AText[i + 1];
    if (next >= '0' && next <= '9') {
      AOut += '%';
      while (i + 1 < AText.size() && AText[i + 1] >= '0' && AText[i + 1] <= '9') AOut += AText[++i];
      AOut += ":s";
    } else if (!AVariableIndex.empty() && (next == 'x' || next == 'X')) {
      AOut += '%';
      AOut += AVariableIndex;
      AOut += ":s";
      ++i;
    } else {
      AOut += "%s";
    }
  }
}

TNlsLocalizedStrings ParseLngStrings(const std::vector<std::string_view>& ALines) {
  std::vector<TNlsLocalizedStrings::TItem> items;
  // Both steps in strings reused for every line, and each text made once at its own size:
  // a short one then needs no allocation at all, and a file at the cap has a million.
  std::string unescaped, converted;
  for (const std::string_view line : ALines) {
    std::int32_t id;
    std::string_view text;
    if (line.empty() || line.front() == ';' || !SplitNumbered(line, id, text) || text.empty()) continue;
    unescaped.clear();
    AppendUnescapedLngText(unescaped, text);
    converted.clear();
    AppendLngPlaceholders(converted, unescaped);
    items.push_back({id, std::string(converted)});
  }
  return TNlsLocalizedStrings(std::move(items));
}

TNlsLocalizedShortcuts ParseKscShortcuts(const std::vector<std::string_view>& ALines) {
  std::vector<TNlsLocalizedShortcuts::TItem> items;
  TNxSystemKeyNames systemNames;
  for (const std::string_view line : ALines) {
    std::int32_t id;
    std::string_view text;
    if (line.size() < 2 || line.front() == ';' || !SplitNumbered(line, id, text)) continue;
    TNxShortCut shortcut;
    if (shortcut.FromString(text, systemNames)) items.push_back({id, shortcut.GetShortCut()});
  }
  return TNlsLocalizedShortcuts(std::move(items));
}

TNlsLocalizedTextElements ParseLngDefElements(const std::vector<std::string_view>& ALines) {
  std::vector<TNlsLocalizedTextElements::TItem> items;
  // Room for every "@" line at once: growing by doubling moved each element about twice
  // over, a million times for a large file.
  items.reserve(static_cast<std::size_t>(std::count_if(ALines.begin(), ALines.end(), [](std::string_view ALine) {
    ALine = TrimStart(ALine);
    return !ALine.empty() && ALine.front() == '@';
  })));
  TNlsLocalizedTextElements::TItem current;
  std::vector<std::string_view> tokens;
  bool open = false;
  // A second element with a number already defined is read too, and dropped by the table,
  // which keeps the first of equal numbers.
  for (std::string_view line : ALines) {
    line = TrimStart(line);
    if (line.size() <= 1 || line.front() == ';') continue;
    if (line.front() == '@') {
      if (open) items.push_back(std::move(current));
      open = false;
      SplitAtBlanks(line, tokens);
      if (!SameTextAscii(tokens.front(), "@string")) continue;
      std::int32_t id = 0;
      std::string name;
      for (std::size_t t = 1; t < tokens.size(); ++t) {
        const std::size_t eq = tokens[t].find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = tokens[t].substr(0, eq), value = tokens[t].substr(eq + 1);
        if (SameTextAscii(key, "id") && !ParseLngInteger(value, id)) id = 0;
        if (SameTextAscii(key, "name")) name = Unquoted(value);
      }
      if (id != 0) {
        current = {id, TLocalizedTextCollection(std::move(name))};
        open = true;
      }
    } else if (open && line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      current.FItem.Add(UnescapeLngText(line.substr(close + 1)), std::string(line.substr(1, close - 1)));
    }
  }
  if (open) items.push_back(std::move(current));
  return TNlsLocalizedTextElements(std::move(items));
}

std::string LngValueOf(const std::vector<std::string_view>& ALines, std::string_view AKey) {
  for (const std::string_view line : ALines) {
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos && SameTextAscii(line.substr(0, eq), AKey)) return std::string(line.substr(eq + 1));
  }
  return {};
}

void TLanguageFileLines::Clear() {
  FText.clear();
  FEnds.clear();
}

void TLanguageFileLines::Add(std::string_view ALine) {
  FText += ALine;
  FEnds.push_back(FText.size());
}

bool ReadLanguageFile(const std::string& AFileName, TLanguageFileLines& ALines) {
  ALines.Clear();
  std::error_code ec;
  const auto size = std::filesystem::file_size(Utf8Path(AFileName), ec);
  if (ec || size > static_cast<std::uintmax_t>(LanguageFileMaxSize)) return false;
  // UTF-8 text is as long as its file; other encodings grow the text as they need.
  ALines.Reserve(static_cast<std::size_t>(size));
  // The whole file in one view: the reader's passes over it would otherwise map and unmap
  // a view per 64 KiB, each a call into the system (a round trip to the server under Wine).
  TNxTextFileReader reader(static_cast<std::int64_t>(size));
  return reader.ReadFile(
      AFileName, [&](const std::string& ALine, bool&) { ALines.Add(ALine); }, TNxTextFileReaderOptions{});
}

std::vector<std::string_view> LineViews(const TLanguageFileLines& ALines) {
  std::vector<std::string_view> views;
  views.reserve(ALines.FEnds.size());
  std::size_t start = 0;
  for (const std::size_t end : ALines.FEnds) {
    views.emplace_back(ALines.FText.data() + start, end - start);
    start = end;
  }
  return views;
}
