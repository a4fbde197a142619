#pragma once
// Which compiled help file the windows open. A translation may ship its own help in its
// language folder; everyone else reads the English one beside the program.

#include <string>

class TNlsManager;

inline constexpr char HelpFileName[] = "Quorvex.chm";
// The page the main window's help command opens inside the help file.
inline constexpr char HelpIndexTopic[] = "/html/index.html";

// HelpFileName in the selected language's folder when it is there, otherwise in
// AProgramFolder (with or without a trailing separator).
std::string ChooseHelpFile(const TNlsManager& ANls, const std::string& AProgramFolder);
