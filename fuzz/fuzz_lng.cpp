// libFuzzer target for translation files: one input is parsed as a ".lng", a ".ksc" and
// a ".lngdef" file at once, every text is formatted with numbers and with texts, and
// every condition is evaluated. Nothing may crash, hang or read out of bounds; a text
// that formats must give well-formed UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "NxLib.Locale.Condition.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Locale.Translation.h"
#include "NxLib.Unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  // The text reader (fuzzed on its own) hands over UTF-8 lines; malformed bytes stand in
  // for what a hostile file can still bring through it.
  const std::string text = DecodeText(std::span<const std::uint8_t>(AData, ASize), teUTF8);
  Require(IsWellFormedUtf8(text), "decoded text is not UTF-8");
  const auto lines = SplitTextLines(text);

  TNlsTranslation translation;
  auto strings = ParseLngStrings(lines);
  auto elements = ParseLngDefElements(lines);
  ResolveTextElementNames(strings, elements);
  translation.SetLocalizedStrings(std::move(strings));
  translation.SetLocalizedShortcuts(ParseKscShortcuts(lines));
  translation.SetLocalizedTexts(std::move(elements));

  const TNlsArgs argumentSets[] = {{}, {1, 2.5, "text"}, {std::int64_t{-9223372036854775807 - 1}, 0, 1e300, 3, 11}};
  for (const auto& item : translation.LocalizedStrings().Items()) {
    for (const auto& args : argumentSets) {
      std::string result;
      if (translation.GetFormattedString(result, item.ID, args)) Require(IsWellFormedUtf8(result), "formatted text");
    }
  }
  for (const std::string_view line : lines) {
    double value;
    for (const double x : {0.0, 1.0, -1.0, 1e18})
      if (EvaluateCondition(line, x, value)) Require(value == value, "condition gave NaN");
    TNxShortCut shortcut;
    if (shortcut.FromString(line)) Require(shortcut.GetShortCut() != 0, "parsed shortcut 0");
  }
  return 0;
}
