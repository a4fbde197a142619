#pragma once
// The built-in English texts and shortcuts, and the translation made of them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "NxLib.Locale.Languages.h"
#include "NxLib.Locale.Translation.h"

struct TLocaleDefaultString {
  std::int32_t ID;
  std::string_view Text;
};
struct TLocaleDefaultShortcut {
  std::int32_t ID;
  std::string_view ShortCut;
};

inline constexpr std::size_t LocaleDefaultStringCount = 232;
inline constexpr std::size_t LocaleDefaultShortcutCount = 8;
extern const TLocaleDefaultString TLocaleDefaultStrings[LocaleDefaultStringCount];
extern const TLocaleDefaultShortcut TLocaleDefaultShortcuts[LocaleDefaultShortcutCount];

inline constexpr std::string_view BuiltInLanguageName = "English (United States)";
inline constexpr std::string_view BuiltInLocaleName = "en-US";
inline constexpr std::uint32_t BuiltInLocaleID = 1033;
inline constexpr std::string_view BuiltInLanguageAuthor = "Tarnwick";

// A translation over the two tables.
INlsTranslation CreateDefaultTranslation();
// The built-in English as a language: "en-US", also serving the plain "en" (so that any
// English asked for, "en-GB" too, finds it through its language), living in
// AProgramFolder.
INlsLanguageInfo CreateBuiltInLanguage(const std::string& AProgramFolder);
