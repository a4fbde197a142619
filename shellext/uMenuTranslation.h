#pragma once
// The extension's translation lookup on Windows (LoadTranslation): the
// language folders beside the module, locale names and identifiers, the process-wide
// installed-locale cache and the UTF-8 reader's file side. Only system calls.

#include <cstdint>
#include <vector>

#include "uMenuCore.h"

namespace qvmenu {

// LCIDToLocaleName where the system has it, else the ISO 639 and ISO 3166 names joined
// by "-"; false when there is no name.
bool LocaleNameOf(std::uint32_t ALocaleId, TText& AName);

// LocaleNameToLCID where the system has it; when that gives 0, the installed-locale
// cache entry of that name (without regard to case); else 0.
std::uint32_t LocaleIdOfName(const TText& AName);

struct TInstalledLocale {
  std::uint32_t Id = 0;
  TText Name, Iso639, Iso3166;
};
// Filled once per process, also under concurrent first use.
const std::vector<TInstalledLocale>& InstalledLocales();

// The whole file through the UTF-8 reader; false for a missing, empty, unreadable or
// non-UTF-8 file.
bool ReadUtf8File(const TText& APath, std::vector<TText>& ALines);

// The language folders below ABaseFolder (with trailing backslash), with the has-info
// flag and the additional locales read; folders without "language.info" are dropped.
std::vector<TLanguageFolder> ListLanguageFolders(const TText& ABaseFolder);

// Replaces the menu and help texts (the caller's defaults) by IDs 101 and 102 of the
// chosen folder's string file for the module at AModulePath; a text without a
// translation, and every failure, leaves the caller's text. Never throws.
void LoadTranslation(const TText& AModulePath, TText& AMenuText, TText& AHelpText) noexcept;

}  // namespace qvmenu
