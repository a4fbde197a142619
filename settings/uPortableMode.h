#pragma once
// Portable mode at start-up and its set-up: the start that shows only the set-up form,
// the application title, and what the form's OK does with the user's choice.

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

// Writes or removes "Quorvex.json", then loads the settings of the chosen place, stores
// the read-only choice and saves them back there (failures are ignored: the choice is
// still made). With read-only chosen, the process's settings are discarded so that they
// reload from the new place, and the result is true: the caller then shows the
// preferences with saving forced, since read-only settings are otherwise never written.
bool ApplyPortableSetup(const TPortableSetupChoice& AChoice);
