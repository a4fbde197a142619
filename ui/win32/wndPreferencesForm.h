#pragma once
// The preferences window: four pages whose controls write their settings the moment
// they change, the system-integration buttons, the language choice and the VirusTotal
// key. Only "Close"; nothing is left to save when it closes.

#include <windows.h>

#include <functional>

#include "uPreferences.h"

struct TPreferencesFormOptions {
  // Saves even read-only settings: the portable set-up opens the window right after
  // read-only was chosen, so that the choices made here still reach the file.
  bool OverrideReadOnly = false;
  // Raised after the user changed the language (besides the translation manager's own
  // subscribers).
  std::function<void()> OnLanguageChange;
};

// Shown modally, centred on AOwner.
void ShowPreferencesForm(HWND AOwner, const TPreferencesFormOptions& AOptions = {});
// The same window without a modal loop, for tests; "Close" or Esc destroys it.
HWND CreatePreferencesForm(HWND AOwner, const TPreferencesFormOptions& AOptions = {});

// What the integration group reads from the system. Tests put their own source in
// place; an empty function restores the system's. Returns the one it replaced.
using TIntegrationFactsFunc = std::function<TIntegrationFacts()>;
TIntegrationFactsFunc SetIntegrationFactsSource(TIntegrationFactsFunc AFunc);
TIntegrationFacts ReadIntegrationFacts();

namespace PreferencesFormIds {
enum : int {
  IdTabs = 100,
  // Basics
  IdStartCalc = 110,
  IdFolderRecursion,
  IdIntegrationGroup,
  IdAssociate,
  IdRemoveIntegration,
  IdShellContextMenu,
  IdUserOnly,
  // Language
  IdAutoLanguage = 120,
  IdAutoLanguageNote,
  IdSelectLanguage,
  IdLanguages,
  IdShowLanguageMenu,
  // VirusTotal
  IdVTDescription = 130,
  IdVTKeyLabel,
  IdVTKey,
  IdVTUseHttps,
  IdVTHttpsWarning,  // shown while the connection is not secure
  IdVTAbout,
  IdVTConfirmUpload,
  // Advanced
  IdSingleWindow = 140,
  IdUnresolvedPaths,
  IdTrackProgress,
  IdAutoSelect,
  IdRecentLabel,
  IdRecentSize,
  IdDigestLabel,
  IdDigestOutput,
  IdDigestSample,
  // "Close" is the dialog's cancel button, so that Esc closes too.
  IdClose = IDCANCEL,
};
}  // namespace PreferencesFormIds
