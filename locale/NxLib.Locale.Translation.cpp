/*
 * Loads one language's three files into sorted tables and turns stored texts into output. Element
 * references, marked by LngReferenceOpen and LngReferenceClose and holding "element,argument", are
 * rewritten from names to numbers once at load. They are then expanded for each call against its
 * arguments before the formatter sees the text.
 */
#include "NxLib.Locale.Translation.h"

#include "NxLib.Locale.LngText.h"
#include "NxLib.Unicode.h"

namespace {

struct TReference {
  std::string_view Element;
  std::string_view Argument;
};

// Splits at the first comma: "files,%0" gives element "files" and argument "%0". Content without a
// comma is not a reference.
bool SplitReference(std::string_view AContent, TReference& AReference) {
  const std::size_t comma = AContent.find(',');
  if (comma == std::string_view::npos) return false;
  AReference = {AContent.substr(0, comma), AContent.substr(comma + 1)};
  return true;
}

std::int32_t ElementID(std::string_view AElement, const TNlsLocalizedTextElements& AElements) {
  std::int32_t id;
  // A numeric element is taken as the number itself; an unknown name gives 0, which Find then
  // looks up like any number.
  return ParseLngInteger(AElement, id) ? id : AElements.FindByName(AElement);
}

// Appends AText to AResult with AReplace(content, AResult) called for each reference, which
// appends what stands in place of the whole reference; an unclosed reference runs to the
// end of the text.
template <class F>
void AppendReplacingReferences(std::string& AResult, const std::string& AText, F AReplace) {
  // Trace "a\x02x,%0\x03b": "a" is appended, "x,%0" is replaced, i moves past the close mark and
  // "b" is appended. For an unclosed reference close is the text's size, so i ends past the end
  // and no tail is appended.
  std::size_t i = 0;
  while (i < AText.size()) {
    const std::size_t open = AText.find(LngReferenceOpen, i);
    if (open == std::string::npos) break;
    AResult.append(AText, i, open - i);
    std::size_t close = AText.find(LngReferenceClose, open + 1);
    if (close == std::string::npos) close = AText.size();
    AReplace(std::string_view(AText).substr(open + 1, close - open - 1), AResult);
    i = close + 1;
  }
  if (i < AText.size()) AResult.append(AText, i);
}

bool LoadLines(const std::string& AFileName, TLanguageFileLines& AText, std::vector<std::string_view>& ALines) {
  if (!ReadLanguageFile(AFileName, AText)) return false;
  ALines = LineViews(AText);
  return true;
}

}  // namespace

// S is left untouched when the number is missing.
bool TNlsTranslation::GetString(std::string& S, std::int32_t AStrID) const {
  const std::string* s = FLocalizedStrings.Find(AStrID);
  if (s) S = *s;
  return s != nullptr;
}

bool TNlsTranslation::GetShortCut(TShortCut& S, std::int32_t AStrID) const {
  const TShortCut* s = FLocalizedShortcuts.Find(AStrID);
  if (s) S = *s;
  return s != nullptr;
}

bool TNlsTranslation::GetFormattedString(std::string& S, std::int32_t AStrID, const TNlsArgs& Args) const {
  const std::string* s = FLocalizedStrings.Find(AStrID);
  // Elements are expanded before formatting so that the element text's converted placeholders are
  // formatted with the same arguments.
  return s && FormatNlsText(ExpandTextElements(*s, Args, FLocalizedText), Args, S);
}

std::string ExpandTextElements(const std::string& AText, const TNlsArgs& AArgs,
                               const TNlsLocalizedTextElements& AElements) {
  const auto expand = [&](std::string_view AContent) -> std::string {
    TReference ref;
    // A returned content has lost its marks, since the caller appends only what this returns.
    if (!SplitReference(AContent, ref)) return std::string(AContent);
    const TLocalizedTextCollection* element = AElements.Find(ElementID(ref.Element, AElements));
    std::string digits;
    // Every '%' is dropped, so "%0" and "%%0" both select argument 0.
    for (const char c : ref.Argument)
      if (c != '%') digits += c;
    if (!element || digits.empty()) return std::string(AContent);
    std::int32_t index;
    if (!ParseLngInteger(digits, index) || index < 0 || static_cast<std::size_t>(index) >= AArgs.size() ||
        !AArgs[index].IsNumber())
      return {};
    // Passing the index makes "%x" and "%X" in the element text stand for this argument.
    return ConvertLngPlaceholders(element->TextFor(AArgs[index].AsNumber()), std::to_string(index));
  };
  std::string r;
  r.reserve(AText.size());
  AppendReplacingReferences(r, AText, [&](std::string_view AContent, std::string& AResult) { AResult += expand(AContent); });
  return r;
}

void ResolveTextElementNames(TNlsLocalizedStrings& AStrings, const TNlsLocalizedTextElements& AElements) {
  // Built in one reused string and copied back, mostly into the text's own room (a number
  // is rarely longer than the name it replaces): a file near the cap has a reference on
  // each of a million lines, and every new string is an allocation.
  std::string resolved;
  AStrings.ForEachItem([&](std::string& AText) {
    // Texts without a reference are skipped and not copied.
    if (AText.find(LngReferenceOpen) == std::string::npos) return;
    resolved.clear();
    AppendReplacingReferences(resolved, AText, [&](std::string_view AContent, std::string& AResult) {
      TReference ref;
      std::int32_t id = 0, number;
      // Only references by name that carry an argument are rewritten; numeric ones and unknown
      // names are copied with their marks. With "files" numbered 7, "files,%0" becomes "7,%0".
      if (SplitReference(AContent, ref) && !ref.Argument.empty() && !ParseLngInteger(ref.Element, number))
        id = AElements.FindByName(ref.Element);
      AResult += LngReferenceOpen;
      if (id != 0) {
        AResult += std::to_string(id);
        AResult += ',';
        AResult += ref.Argument;
      } else {
        AResult += AContent;
      }
      AResult += LngReferenceClose;
    });
    AText.assign(resolved);
  });
}

bool TNlsFileTranslation::LoadFiles(const std::string& AFile) {
  // Cleared first so that a failed load keeps nothing from an earlier file.
  FLocalizedStrings = {};
  FLocalizedShortcuts = {};
  FLocalizedText = {};
  TLanguageFileLines text;
  std::vector<std::string_view> lines;
  // The views point into text, so each file is parsed before the next one is read into the same
  // buffer.
  if (!LoadLines(AFile + ".lng", text, lines)) return false;
  FLocalizedStrings = ParseLngStrings(lines);
  if (LoadLines(AFile + ".ksc", text, lines)) FLocalizedShortcuts = ParseKscShortcuts(lines);
  if (LoadLines(AFile + ".lngdef", text, lines)) FLocalizedText = ParseLngDefElements(lines);
  // Runs after the elements are loaded; without a ".lngdef" file FindByName finds nothing and
  // names stay as written.
  ResolveTextElementNames(FLocalizedStrings, FLocalizedText);
  return true;
}
