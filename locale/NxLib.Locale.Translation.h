#pragma once
// A translation: texts, shortcuts and text elements by number. The file translation
// loads them from one language's ".lng", ".ksc" and ".lngdef" files.

#include <cstdint>
#include <memory>
#include <string>

#include "NxLib.Locale.Format.h"
#include "NxLib.Locale.Tables.h"

class TNlsTranslation {
 public:
  virtual ~TNlsTranslation() = default;

  bool GetString(std::string& S, std::int32_t AStrID) const;
  bool GetShortCut(TShortCut& S, std::int32_t AStrID) const;
  // The text with its element references resolved for the arguments, then formatted.
  // False when the text is missing or does not format with these arguments.
  bool GetFormattedString(std::string& S, std::int32_t AStrID, const TNlsArgs& Args) const;

  void SetLocalizedStrings(TNlsLocalizedStrings AValue) { FLocalizedStrings = std::move(AValue); }
  void SetLocalizedShortcuts(TNlsLocalizedShortcuts AValue) { FLocalizedShortcuts = std::move(AValue); }
  void SetLocalizedTexts(TNlsLocalizedTextElements AValue) { FLocalizedText = std::move(AValue); }
  const TNlsLocalizedStrings& LocalizedStrings() const { return FLocalizedStrings; }

 protected:
  TNlsLocalizedStrings FLocalizedStrings;
  TNlsLocalizedShortcuts FLocalizedShortcuts;
  TNlsLocalizedTextElements FLocalizedText;
};
using INlsTranslation = std::shared_ptr<TNlsTranslation>;

class TNlsFileTranslation final : public TNlsTranslation {
 public:
  // AFile without extension. Shortcuts and elements are read only when the texts were:
  // the result is whether AFile + ".lng" could be read.
  bool LoadFiles(const std::string& AFile);
};

// Each element reference of AText ("\x02files,%0\x03") replaced by the element's text
// for that argument; references to an unknown element keep their content, those to a
// missing or non-numeric argument disappear.
std::string ExpandTextElements(const std::string& AText, const TNlsArgs& AArgs,
                               const TNlsLocalizedTextElements& AElements);
// References by element name rewritten to the element's number.
void ResolveTextElementNames(TNlsLocalizedStrings& AStrings, const TNlsLocalizedTextElements& AElements);
