#pragma once
// The process's one settings object and the one file it lives in: per user below the
// roaming application-data folder, or in portable mode beside the program or in the
// folder the application configuration names. Main thread only.

#include <memory>
#include <string>

#include "uSettings.h"

inline constexpr const char* SettingsFileName = "User Preferences.json";
inline constexpr const char* SettingsRelativePath = "Tarnwick\\Quorvex\\";

// Created and loaded on first use; the "READONLY" switch then makes it read-only in
// memory (a forced save writes that too). A holder keeps an object alive across a
// DetectPortableMode, which makes the next call load a fresh one.
std::shared_ptr<TSettings> Settings();
// Chooses the settings file (once per object lifetime) and loads the document from it.
void LoadSettings();
// Writes the settings file, creating its folder. Nothing is written, and the result is
// false, before the settings were loaded or while they are read-only unless AForce.
// Failures never escape: they give false.
bool SaveSettings(bool AForce = false);
// The "READONLY" switch or the stored "read_only".
bool IsReadOnly();
bool IsPortable();
// Discards the settings object and file, then decides portable mode afresh: the
// "PORTABLE" switch, or "Quorvex.json" or "User Preferences.json" beside the program.
// Runs by itself before the first use of anything above.
void DetectPortableMode();
// The settings file's folder with a trailing separator; empty before it is chosen.
std::string GetSettingsPath();
// The data folder of "Quorvex.json" beside the program, as written there; empty without
// the file or when it cannot be read.
std::string ReadPortableDataDir();
// Where the settings file is in the current mode (what LoadSettings chooses).
TNxSettingsFile ChooseSettingsFile();
// The portable settings file for a data folder as "Quorvex.json" holds it: %NAME%
// references expanded, then a full path taken as it is and anything else below the
// program's folder (an empty one is the program's folder itself).
TNxSettingsFile PortableSettingsFile(std::string ADataDir);
