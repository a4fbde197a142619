// libFuzzer target for the context-menu extension's own reader: one input is
// read as a "language.info" and as a string file at once, through the UTF-8 reader, the
// key parser, placeholder conversion and the folder choice. Nothing may crash, hang or
// read out of bounds, and what comes out must keep the reader's promises.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "FuzzRequire.h"
#include "uMenuCore.h"

namespace {

// No unpaired surrogate: the decoder only makes pairs from four-byte sequences.
bool WellFormedUtf16(const qvmenu::TText& AText) {
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= AText.size() || AText[i + 1] < 0xDC00 || AText[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvmenu;
  std::vector<TText> lines;
  if (!DecodeUtf8Lines(AData, ASize, lines)) return 0;
  for (const TText& line : lines) {
    Require(line.find_first_of(u"\r\n") == TText::npos, "a line holds a line break");
    Require(WellFormedUtf16(line), "a line is not well-formed UTF-16");
    std::int32_t value = 0;
    ReadAutoBaseInt(line, value);
    std::uint32_t number = 0;
    ReadWholeNumber(line, number);
    ConvertPlaceholders(line);
  }
  const TStringTable table = ParseStringTable(lines);
  for (std::size_t i = 1; i < table.size(); ++i) Require(table[i - 1].first <= table[i].first, "table not sorted");
  for (const auto& [id, text] : table) {
    Require(id != 0, "a zero ID was taken");
    Require(FindString(table, id) != nullptr, "an ID in the table is not found");
  }
  TLanguageFolder folder;
  folder.LocaleName = u"de-DE";
  folder.HasInfo = true;
  const std::vector<TText> items = AdditionalLocaleItems(lines);
  std::vector<TLocalePair> pairs;
  for (const TText& item : items) {
    Require(!item.empty() && item.find(u',') == TText::npos, "a bad additional locale item");
    pairs.push_back({item, 0});
  }
  folder.SetAdditional(std::move(pairs));
  std::set<TText> seen;
  for (const TLocalePair& pair : folder.Additional) {
    TText folded = pair.Name;
    for (char16_t& c : folded)
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    Require(seen.insert(folded).second, "a name twice");
  }
  if (!items.empty()) Require(ChooseLanguageFolder({folder}, {items.front()}) == 0, "a listed locale not chosen");
  return 0;
}
