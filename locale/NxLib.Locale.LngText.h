#pragma once
// The three translation file kinds as pure functions over text: ".lng" (number=text),
// ".ksc" (number=shortcut) and ".lngdef" (text elements with conditions). Files come
// from translators, so every line is checked and bad lines are dropped, never trusted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NxLib.Locale.Tables.h"

// Marks around a text-element reference, such as "\(files,%0)" in a ".lng" file.
inline constexpr char LngReferenceOpen = '\x02';
inline constexpr char LngReferenceClose = '\x03';

// A whole 32-bit integer: decimal with an optional sign, or hexadecimal after "$" or
// "0x". Blanks around it are allowed.
bool ParseLngInteger(std::string_view AText, std::int32_t& AValue);
// AText without one pair of surrounding double quotes.
std::string_view Unquoted(std::string_view AText);

// C-style escapes; "\(" opens a text-element reference and the next ")" closes it.
std::string UnescapeLngText(std::string_view AText);
// The same, appended to AOut.
void AppendUnescapedLngText(std::string& AOut, std::string_view AText);
// The files' placeholders ("%0", "%", "%%") as the formatter's ("%0:s", "%s", "%%"),
// outside references only. With AVariableIndex set (element texts), "%x" and "%X"
// stand for that argument.
std::string ConvertLngPlaceholders(std::string_view AText, std::string_view AVariableIndex = {});
// The same, appended to AOut.
void AppendLngPlaceholders(std::string& AOut, std::string_view AText, std::string_view AVariableIndex = {});

TNlsLocalizedStrings ParseLngStrings(const std::vector<std::string_view>& ALines);
TNlsLocalizedShortcuts ParseKscShortcuts(const std::vector<std::string_view>& ALines);
TNlsLocalizedTextElements ParseLngDefElements(const std::vector<std::string_view>& ALines);

// The value of the first "KEY=value" line whose key equals AKey without regard to case;
// empty when none has it.
std::string LngValueOf(const std::vector<std::string_view>& ALines, std::string_view AKey);

// Files larger than this are no translation and are not read.
inline constexpr std::int64_t LanguageFileMaxSize = 16 * 1024 * 1024;
// A translation file's lines, end to end in one text: a file at the cap holds a million
// lines or more, and a string of its own for each was the larger part of loading it
// under Wine.
class TLanguageFileLines {
 public:
  void Clear();
  void Reserve(std::size_t ABytes) { FText.reserve(ABytes); }
  void Add(std::string_view ALine);
  std::size_t Count() const { return FEnds.size(); }

 private:
  friend std::vector<std::string_view> LineViews(const TLanguageFileLines& ALines);
  std::string FText;
  std::vector<std::size_t> FEnds;
};

// A translation file's lines as UTF-8, read by the text reader: the encoding comes from a
// byte-order mark (UTF-8, UTF-16, UTF-32), else from the content (UTF-8 when the bytes
// are UTF-8, the system's ANSI code page otherwise). False when it cannot be read or is
// larger than LanguageFileMaxSize.
bool ReadLanguageFile(const std::string& AFileName, TLanguageFileLines& ALines);
// Views of ALines, which the line parsers take; valid while ALines is unchanged.
std::vector<std::string_view> LineViews(const TLanguageFileLines& ALines);
