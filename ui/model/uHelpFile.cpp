/*
 * Uses the help file the language manager finds for the selected language, and otherwise the one
 * in the program folder.
 */
#include "uHelpFile.h"

#include "NxLib.Locale.NLS.h"
#include "NxLib.PathNames.h"

std::string ChooseHelpFile(const TNlsManager& ANls, const std::string& AProgramFolder) {
  std::string path;
  if (ANls.GetResourcePath(HelpFileName, path)) return path;
  return IncludeTrailingPathDelimiter(AProgramFolder) + HelpFileName;
}
