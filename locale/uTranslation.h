#pragma once
// The program's one translation manager and the ways its language is chosen: at
// start-up, and from the Language menu, which also remembers the choice in "ui.locale".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NxLib.Locale.NLS.h"

class TSettings;

// The program file whose translation files the language folders hold.
inline constexpr const char* TranslatedProgramFile = "Quorvex.exe";

// Makes the process's manager over the language folders in ARootPath, with the built-in
// English; an existing one is replaced.
TNlsManager& CreateTranslationManager(const std::string& ARootPath);
// The process's manager; made over the program's folder on first use.
TNlsManager& NlsManager();
void FreeTranslationManager();

// The "LANG" switch, else ASetting, else (ASetting empty) the user's and then the
// system's interface language; the chosen language's files are opened. False when no
// language could be selected, and the built-in texts apply.
bool SelectStartupLanguage(TNlsManager& AManager, const std::string& ASetting);
// The system's interface language, with its files; false (the built-in texts apply) when
// the program has none for it.
bool SelectSystemLanguage(TNlsManager& AManager);
// The folder languages ordered by native name, as the Language menu lists them.
std::vector<INlsLanguageInfo> GetLanguagesByNativeName(const TNlsManager& AManager);

// The Language menu's three kinds of entry. Each selects, stores the choice in
// ASettings ("ui.locale"; the caller saves), opens the language's files and tells the
// subscribed windows.
void ChooseAutomaticLanguage(TNlsManager& AManager, TSettings& ASettings);
void ChooseBuiltInLanguage(TNlsManager& AManager, TSettings& ASettings);
// False, changing nothing, when ALanguage is not one of the manager's.
bool ChooseFolderLanguage(TNlsManager& AManager, TSettings& ASettings, const INlsLanguageInfo& ALanguage);

// The Language menu's captions: its own "&Language" and the item "Automatic" in English,
// followed by " / " and the translation when the selected language has one, so that a
// user lost in a foreign language still finds the way back.
std::string LanguageMenuCaption(const TNlsManager& AManager);
std::string AutomaticLanguageCaption(const TNlsManager& AManager);
// Which of the Language menu's radio items is checked, for the saved choice ("ui.locale")
// and the languages as the menu lists them: Automatic when nothing is saved, else the
// built-in English or the first listed language that is the selected one (none when the
// saved language could not be selected).
inline constexpr int AutomaticLanguageItem = -2, BuiltInLanguageItem = -1;
std::optional<int> CheckedLanguageEntry(const TNlsManager& AManager, const std::string& ASavedLanguage,
                                        const std::vector<INlsLanguageInfo>& AMenu);
