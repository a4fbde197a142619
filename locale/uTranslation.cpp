/*
 * Holds the process's single TNlsManager and turns the manager's selection calls into the start-up
 * choice and the Language menu's actions. At start-up it tries the LANG switch, then the saved
 * setting, then the system language, and opens TranslatedProgramFile's language file after a
 * successful selection. The menu actions also write the choice into TSettings and call
 * NotifyLanguageChanged so that windows refresh. The caption helpers compare a translated string
 * with its default to decide between showing the English alone or the English followed by the
 * translation.
 */
#include "uTranslation.h"

#include <algorithm>

#include "NxLib.CmdLineSwitches.h"
#include "NxLib.SettingsPaths.h"
#include "uResStr.h"
#include "uSettings.h"
#include "uText.h"

namespace {

// Null until CreateTranslationManager or NlsManager first runs, and again after
// FreeTranslationManager.
std::unique_ptr<TNlsManager>& Manager() {
  static std::unique_ptr<TNlsManager> manager;
  return manager;
}

void ApplySelection(TNlsManager& AManager) {
  // Files are opened only when some language ended up selected; the notification is sent either
  // way, so windows also refresh when only the built-in texts apply.
  if (AManager.SelectedLanguage()) AManager.OpenLngFile(TranslatedProgramFile);
  AManager.NotifyLanguageChanged();
}

}  // namespace

TNlsManager& CreateTranslationManager(const std::string& ARootPath) {
  // Assigning destroys any earlier manager, so references obtained from it before this call no
  // longer refer to a live object.
  Manager() = std::make_unique<TNlsManager>(ARootPath, CreateDefaultTranslation());
  return *Manager();
}

TNlsManager& NlsManager() {
  if (!Manager()) CreateTranslationManager(ProgramFolder());
  return *Manager();
}

void FreeTranslationManager() { Manager().reset(); }

bool SelectStartupLanguage(TNlsManager& AManager, const std::string& ASetting) {
  std::string value;
  // A blank value names no language: the choice goes on as without the switch, rather
  // than closing the language the way a blank locale does.
  bool selected = FindCmdLineSwitchValue("LANG", true, value) && !TrimControlAndSpace(value).empty() &&
                  AManager.SelectLocale(value);
  // The setting is tried only when the switch gave nothing usable; a setting that fails still
  // falls through to the system language.
  if (!selected && !ASetting.empty()) selected = AManager.SelectLocale(ASetting);
  if (!selected) return SelectSystemLanguage(AManager);
  AManager.OpenLngFile(TranslatedProgramFile);
  return selected;
}

bool SelectSystemLanguage(TNlsManager& AManager) {
  const bool selected = AManager.SelectOSLocale();
  if (!selected) {
    // Closing here means a language selected earlier does not stay active after the system's
    // language could not be selected.
    AManager.CloseLanguage();
    return false;
  }
  AManager.OpenLngFile(TranslatedProgramFile);
  return true;
}

std::vector<INlsLanguageInfo> GetLanguagesByNativeName(const TNlsManager& AManager) {
  std::vector<INlsLanguageInfo> list = AManager.Languages().Items();
  // stable_sort keeps the manager's order among languages whose native names compare equal.
  std::stable_sort(list.begin(), list.end(), [](const INlsLanguageInfo& a, const INlsLanguageInfo& b) {
    return CompareTextAscii(a->GetNativeName(), b->GetNativeName()) < 0;
  });
  return list;
}

void ChooseAutomaticLanguage(TNlsManager& AManager, TSettings& ASettings) {
  // The system's language, even in a session whose /LANG chose another.
  SelectSystemLanguage(AManager);
  // An empty setting stands for Automatic, which CheckedLanguageEntry maps to
  // AutomaticLanguageItem.
  ASettings.SetLanguage({});
  // SelectSystemLanguage sends no notification of its own, so it is sent here, also after a failed
  // selection.
  AManager.NotifyLanguageChanged();
}

void ChooseBuiltInLanguage(TNlsManager& AManager, TSettings& ASettings) {
  // The result of SelectLocale is not checked; the built-in locale name is stored and applied
  // either way.
  AManager.SelectLocale(AManager.BuiltInLanguage()->GetLocaleName());
  ASettings.SetLanguage(AManager.BuiltInLanguage()->GetLocaleName());
  ApplySelection(AManager);
}

bool ChooseFolderLanguage(TNlsManager& AManager, TSettings& ASettings, const INlsLanguageInfo& ALanguage) {
  // A null or unselectable language returns before the settings are touched.
  if (!ALanguage || !AManager.SelectLocale(ALanguage)) return false;
  ASettings.SetLanguage(ALanguage->GetLocaleName());
  ApplySelection(AManager);
  return true;
}

namespace {

std::string WithTranslation(const TNlsManager& AManager, std::int32_t AStrID, const std::string& AEnglish) {
  const std::string translated = AManager.GetString(AStrID);
  // Example: with no translation for ID 1, GetString equals the default and the caption stays
  // "&Language"; with "&Sprache" it becomes "&Language / &Sprache".
  return translated == AManager.GetDefaultString(AStrID) ? AEnglish : AEnglish + " / " + translated;
}

}  // namespace

std::string LanguageMenuCaption(const TNlsManager& AManager) { return WithTranslation(AManager, 1, "&Language"); }

std::string AutomaticLanguageCaption(const TNlsManager& AManager) {
  const std::string caption = WithTranslation(AManager, 2, "&Automatic");
  // When nothing was appended, the default string of ID 2 is returned instead of the literal
  // English.
  return caption == "&Automatic" ? AManager.GetDefaultString(2) : caption;
}

std::optional<int> CheckedLanguageEntry(const TNlsManager& AManager, const std::string& ASavedLanguage,
                                        const std::vector<INlsLanguageInfo>& AMenu) {
  // An empty saved value means Automatic, whatever the manager has selected.
  if (ASavedLanguage.empty()) return AutomaticLanguageItem;
  const INlsLanguageInfo& selected = AManager.SelectedLanguage();
  if (!selected) return std::nullopt;
  // The built-in language gets its own item even if AMenu also lists it.
  if (selected->GetBuiltIn()) return BuiltInLanguageItem;
  for (std::size_t i = 0; i < AMenu.size(); ++i)
    if (AMenu[i] == selected) return static_cast<int>(i);
  return std::nullopt;
}
