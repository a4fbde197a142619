#pragma once
// Portable mode at start-up and its set-up: the start that shows only the set-up form,
// the application title, and what the form's OK does with the user's choice.

#include <cstdint>
#include <string>

// "SETUP" together with "PORTABLE": the program shows the portable set-up form alone.
bool IsPortableSetupStart();
// "Quorvex Portable" in portable mode, else "Quorvex".
std::string ApplicationTitle();

struct TPortableSetupChoice {
  // False: the settings live in the program's folder.
  bool UseDataFolder = false;
  std::string DataFolder;
  bool ReadOnly = false;
};

// What the form shows first: a "..\..\Data" folder (two levels above the program's
// folder, the layout of portable-application launchers) is suggested when it exists;
// read-only as the current settings are.
TPortableSetupChoice InitialPortableSetupChoice();

enum class TPortableSetupResult : std::uint8_t {
  psrDone,
  // Done with read-only chosen: the caller now shows the preferences with saving forced,
  // since read-only settings are otherwise never written.
  psrShowPreferences,
  psrConfigNotWritten,  // "Quorvex.json" could not be written or removed; nothing changed
  psrSettingsNotSaved,  // "Quorvex.json" is in place, the settings could not be saved there
};
using enum TPortableSetupResult;

// Writes or removes "Quorvex.json", then loads the settings of the chosen place, stores
// the read-only choice and saves them back there. A failure stops at that step and is
// the result, so that the form can say so and stay open. With read-only chosen and
// everything written, the process's settings are discarded so that they reload from the
// new place.
TPortableSetupResult ApplyPortableSetup(const TPortableSetupChoice& AChoice);
