#pragma once
// The About window: the program's name, version and build time, the selected
// translation, links to the web site and the support pages, and the licence with Save.

#include <windows.h>

#include <string>

void ShowAboutForm(HWND AOwner);
// Without a modal loop, for tests; Esc destroys it.
HWND CreateAboutForm(HWND AOwner);

// "license.txt" in the selected language's folder, else beside the program; empty when
// neither exists.
std::string FindLicenseFile();

namespace AboutFormIds {
enum : int {
  IdIcon = 100,
  IdAppName,
  IdTabs,
  IdWebsite = 110,
  IdReportBug,
  IdFileVersion,
  IdBuildDate,
  IdTranslationGroup,
  IdTranslationAuthor,
  IdLocale,
  IdLocaleId,
  IdLanguageName,
  IdNativeName,
  IdLicenseText = 130,
  IdSaveLicense,
};
}  // namespace AboutFormIds
