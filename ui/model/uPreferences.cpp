/*
 * Decides the preferences window's state without a window. IntegrationLook turns facts read from
 * the system into button states and a tag, UserOnlyChanged adjusts part of that look later, and
 * ContextMenuAction reads the tag back to decide what a click runs. TPreferencesModel maps each
 * check box to a settings getter and setter through a table indexed by the enum, and every setter
 * that changes a value saves the settings at once. The language list and the page caption are
 * built from the NLS manager.
 */
#include "uPreferences.h"

#include <algorithm>
#include <charconv>

#include "uHashCalculator.h"
#include "uSettingsStore.h"
#include "uText.h"
#include "uTextIds.h"
#include "uTranslation.h"

// --- the system-integration group ---------------------------------------------------------

TIntegrationLook IntegrationLook(const TIntegrationFacts& AFacts, bool AUserOnlyTicked) {
  TIntegrationLook look;
  const bool writable = AFacts.MachineClassesWritable;
  // Some ProgIDs are already registered: Associate is shown and enabled without the shield, and
  // only Remove may need elevation.
  if (AFacts.RegisteredProgIds != 0) {
    look.Associate = {true, true, false};
    // Removing the associations of all users needs the same rights as writing them:
    // marked, the click runs the uninstall action elevated instead of failing here.
    look.Remove.Marked = !writable;
    // A marked button is disabled before Vista and stays enabled with the shield from Vista on.
    look.Remove.Enabled = !(look.Remove.Marked && !AFacts.VistaOrLater);
  } else {
    look.Associate.Marked = !writable;
    look.Associate.Enabled = !(look.Associate.Marked && !AFacts.VistaOrLater);
    look.Remove.Marked = look.Associate.Marked || !writable;
    look.Remove.Enabled = false;
  }

  look.UserOnlyTicked = AUserOnlyTicked;
  look.ContextMenu.Visible = look.UserOnly.Visible = AFacts.ExtensionPresent;
  // Without the extension the context-menu and per-user controls are hidden and the tag stays 0.
  if (!AFacts.ExtensionPresent) return look;

  // The tag records both scopes: a class per user and handlers for all users give 0x10002, and
  // ContextMenuState reads only the low half, 2.
  if (AFacts.ClassScope == rscCurrentUser) look.Tag |= 0x10000;
  if (AFacts.ClassScope == rscAllUsers) look.Tag |= 0x20000;
  if (AFacts.HandlersScope == rscCurrentUser) look.Tag |= 1;
  if (AFacts.HandlersScope == rscAllUsers) look.Tag |= 2;
  look.UserOnly.Enabled = AFacts.HandlersScope == rscNone;
  // State 1 (handlers per user) removes, unmarked, with the box forced ticked. State 2 (all users)
  // removes, marked unless writable, with the box unticked. Any other state adds, marked only for
  // an all-users registration without write rights.
  switch (ContextMenuState(look.Tag)) {
    case 1:
      look.ContextMenu.Marked = false;
      look.UserOnlyTicked = true;
      look.ContextMenuCaption = 615;
      break;
    case 2:
      look.ContextMenu.Marked = !writable;
      look.UserOnlyTicked = false;
      look.ContextMenuCaption = 615;
      break;
    default:
      look.ContextMenu.Marked = !look.UserOnlyTicked && !writable;
      look.ContextMenuCaption = 614;
      break;
  }
  // Disabled only when marked, the per-user box is unticked and the system is before Vista.
  look.ContextMenu.Enabled = look.UserOnlyTicked || !look.ContextMenu.Marked || AFacts.VistaOrLater;
  return look;
}

void UserOnlyChanged(TIntegrationLook& ALook, const TIntegrationFacts& AFacts, bool ATicked) {
  ALook.UserOnlyTicked = ATicked;
  // The same rule as IntegrationLook's adding case. Caption and tag are left as they were.
  ALook.ContextMenu.Marked = !ATicked && !AFacts.MachineClassesWritable;
  ALook.ContextMenu.Enabled = ATicked || !ALook.ContextMenu.Marked || AFacts.VistaOrLater;
}

TAssociateRoute AssociateRoute(const TIntegrationFacts& AFacts, bool AMarked) {
  // Before Vista the integration window is used whatever the mark.
  if (!AFacts.VistaOrLater) return arIntegrationWindow;
  return AMarked ? arElevatedSelf : arInProcess;
}

TAssociateFormLook AssociateFormLook(const TIntegrationFacts& AFacts) {
  TAssociateFormLook look;
  look.BoxesVisible = !AFacts.VistaOrLater;
  // Nothing registered and no right to register it: only an elevated copy can.
  look.Ok.Marked = AFacts.RegisteredProgIds == 0 && !AFacts.MachineClassesWritable;
  // Before Vista a marked OK disables itself and every check box.
  if (look.Ok.Marked && !AFacts.VistaOrLater) look.Ok.Enabled = look.BoxesEnabled = false;
  return look;
}

std::uint8_t AssociateMask(const bool (&AChecked)[std::size(AssociateBoxes)]) {
  std::uint8_t mask = 0;
  for (std::size_t i = 0; i < std::size(AssociateBoxes); ++i)
    if (AChecked[i]) mask |= static_cast<std::uint8_t>(1u << AssociateBoxes[i].FileType);
  return mask;
}

TContextMenuAction ContextMenuAction(const TIntegrationFacts& AFacts, TContextMenuTag ATag, bool AUserOnlyTicked,
                                     bool AMarked) {
  const int state = ContextMenuState(ATag);
  TContextMenuAction action;
  // Only state 0 registers. Existing per-user handlers are removed per user, and a new
  // registration is per user only when the box is ticked.
  action.Register = state == 0;
  action.PerUser = state == 1 || (state == 0 && AUserOnlyTicked);
  // On 64-bit Windows the helper does the work, elevated only for a marked all-users action.
  if (AFacts.Windows64) {
    action.Route = cmrHelper;
    action.Elevate = !action.PerUser && AMarked;
  } else if (!action.PerUser && AMarked) {
    action.Route = cmrElevatedSelf;
    action.Params = action.Register ? "/SETUP /REGISTERSHELLCTX" : "/SETUP /UNREGISTERSHELLCTX";
  } else {
    action.Route = cmrInProcess;
  }
  return action;
}

// --- options ------------------------------------------------------------------------------

namespace {

// A TSettings getter and setter for one check box, as member function pointers.
struct TCheckBinding {
  bool (TSettings::*Get)() const;
  void (TSettings::*Set)(bool);
};

// The order must follow TPreferenceCheck, since BindingOf indexes by the enumerator's value, and
// the size must stay PreferenceCheckCount.
constexpr TCheckBinding CheckBindings[PreferenceCheckCount] = {
    {&TSettings::AutoStartCalc, &TSettings::SetAutoStartCalc},
    {&TSettings::UseFolderRecursion, &TSettings::SetUseFolderRecursion},
    {&TSettings::ShowLanguageMenuItem, &TSettings::SetShowLanguageMenuItem},
    {&TSettings::VirusTotalUseHttps, &TSettings::SetVirusTotalUseHttps},
    {&TSettings::VirusTotalConfirmUpload, &TSettings::SetVirusTotalConfirmUpload},
    {&TSettings::SingleWindow, &TSettings::SetSingleWindow},
    {&TSettings::IgnorePathNotExist, &TSettings::SetIgnorePathNotExist},
    {&TSettings::TrackQueueProgress, &TSettings::SetTrackQueueProgress},
    {&TSettings::AutoSelectFilesOnCompletion, &TSettings::SetAutoSelectFilesOnCompletion},
};

const TCheckBinding& BindingOf(TPreferenceCheck ACheck) { return CheckBindings[static_cast<int>(ACheck)]; }

}  // namespace

void TPreferencesModel::Save() const { SaveSettings(FOverrideReadOnly); }

bool TPreferencesModel::Checked(TPreferenceCheck ACheck) const { return ((*Settings()).*BindingOf(ACheck).Get)(); }

bool TPreferencesModel::SetChecked(TPreferenceCheck ACheck, bool AValue) {
  // An unchanged value stores and saves nothing.
  if (Checked(ACheck) == AValue) return false;
  ((*Settings()).*BindingOf(ACheck).Set)(AValue);
  Save();
  return true;
}

int TPreferencesModel::DigestOutputIndex() const { return static_cast<int>(Settings()->DigestOutputType()); }

bool TPreferencesModel::SetDigestOutputIndex(int AIndex) {
  // The index is the TNxDigestOutputType value itself; anything outside 0 to dotBase64, or
  // unchanged, is refused.
  if (AIndex < 0 || AIndex > static_cast<int>(dotBase64) || AIndex == DigestOutputIndex()) return false;
  Settings()->SetDigestOutputType(static_cast<TNxDigestOutputType>(AIndex));
  Save();
  return true;
}

std::string TPreferencesModel::RecentListsSizeText() const { return std::to_string(Settings()->MaxRecentFiles()); }

bool TPreferencesModel::CommitRecentListsSize(std::string_view AText, std::string& AShown) {
  long long value = 0;
  const char* const end = AText.data() + AText.size();
  const auto [last, error] = std::from_chars(AText.data(), end, value);
  // from_chars takes a leading minus, so the digits-only test also refuses "-5", as it does "+5",
  // " 5" and "12a".
  const bool complete = !AText.empty() && error != std::errc::invalid_argument && last == end &&
                        std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!complete) {
    // A refused text puts the stored size back in the field.
    AShown = RecentListsSizeText();
    return false;
  }
  // Digits beyond what fits are a very large number all the same.
  const int size = error == std::errc::result_out_of_range
                       ? MaxRecentListsSize
                       : static_cast<int>(std::clamp<long long>(value, 0, MaxRecentListsSize));
  AShown = std::to_string(size);
  // AShown is set even when nothing changes: "007" shows "7" and returns false when 7 is stored.
  if (size == Settings()->MaxRecentFiles()) return false;
  Settings()->SetMaxRecentFiles(size);
  Save();
  return true;
}

std::string TPreferencesModel::VirusTotalApiKey() const { return Settings()->VirusTotalApiKey(); }

bool TPreferencesModel::CommitVirusTotalApiKey(const std::string& AText) {
  // A key pasted with a blank or a line break around it would be sent with it, and refused.
  const std::string key(TrimControlAndSpace(AText));
  // After trimming, the key is compared exactly.
  if (key == Settings()->VirusTotalApiKey()) return false;
  Settings()->SetVirusTotalApiKey(key);
  Save();
  return true;
}

void TPreferencesModel::ChooseAutomaticLanguage(TNlsManager& AManager) const {
  ::ChooseAutomaticLanguage(AManager, *Settings());
  Save();
}

void TPreferencesModel::ChooseLanguage(TNlsManager& AManager, const TLanguageEntry& AEntry) const {
  // A null Info marks the built-in English entry.
  if (AEntry.Info)
    ChooseFolderLanguage(AManager, *Settings(), AEntry.Info);
  else
    ChooseBuiltInLanguage(AManager, *Settings());
  Save();
}

std::string DigestSample(TNxDigestOutputType AForm) {
  const INxDigestList digests = std::make_shared<TNxDigestList>();
  // The text is hashed as UTF-16. An empty string means hashing failed or no MD5 digest was found.
  if (!TNxHashCalculator::HashString(std::u16string_view(u"123456789"), TNxHashes{hshMd5}, digests)) return {};
  const INxDigest md5 = digests->FindHash(hshMd5);
  return md5 ? md5->AsString(AForm) : std::string();
}

// --- the language page --------------------------------------------------------------------

TLanguageList BuildLanguageList(const TNlsManager& AManager, const std::string& ALanguageSetting) {
  TLanguageList list;
  const INlsLanguageInfo& selected = AManager.SelectedLanguage();
  // Automatic when no language is set or the manager has none selected.
  list.Automatic = ALanguageSetting.empty() || !selected;
  list.Entries.push_back({BuiltInLanguageEntry, nullptr});
  // The built-in entry is chosen for an en-US selection; a later match in the loop overrides it.
  if (!ALanguageSetting.empty() && selected && selected->GetLocaleName() == "en-US") list.Selected = 0;
  for (const INlsLanguageInfo& language : AManager.Languages().Items()) {
    std::string text = language->GetNativeName();
    // Native "Deutsch" with English name "German" gives "Deutsch - German". Names equal apart from
    // ASCII case give only the native name.
    if (!SameTextAscii(language->GetNativeName(), language->GetLangName())) text += " - " + language->GetLangName();
    if (!list.Automatic && language == selected) list.Selected = static_cast<int>(list.Entries.size());
    list.Entries.push_back({std::move(text), language});
  }
  return list;
}

std::string LanguagePageCaption(const TNlsManager& AManager) {
  const std::string word = AManager.GetString(StrLanguage);
  // A translation equal to the default text, ignoring ASCII case, shows only "Language", so
  // "Language / Language" never appears.
  if (SameTextAscii(word, AManager.GetDefaultString(StrLanguage))) return "Language";
  return "Language / " + word;
}
