/*
 * Writes every property of a settings object into one '|'-separated line. Tests can then compare
 * two objects with a single string equality, and a failure shows which fields differ.
 */
#pragma once
// Every property of a settings object in one line, so that two objects compare whole.

#include <sstream>
#include <string>

#include "uSettings.h"

inline std::string Describe(const TSettings& S) {
  std::ostringstream out;
  // Hash selections are written as their masks and the digest output type as an int. Booleans
  // print as 0 or 1 because boolalpha is not set.
  out << S.ReadOnly() << '|' << S.Language() << '|' << S.AutoStartCalc() << '|' << S.UseFolderRecursion() << '|'
      << S.SelectedHashes().Mask() << '|' << S.Height() << '|' << S.Width() << '|' << S.Maximized() << '|'
      << S.ResultBoxHeight() << '|' << S.Left() << '|' << S.Top() << '|' << S.VirusTotalApiKey() << '|'
      << S.VirusTotalUseHttps() << '|' << S.ShowLanguageMenuItem() << '|' << S.IgnorePathNotExist() << '|'
      << S.SingleWindow() << '|' << S.TrackQueueProgress() << '|' << S.AutoSelectFilesOnCompletion() << '|'
      << S.MaxRecentFiles() << '|' << static_cast<int>(S.DigestOutputType()) << '|' << S.SelectedTextHashes().Mask()
      << '|' << S.SearchIncludeDigests() << '|' << S.SearchUseRegExp() << '|' << S.HashMenuHeight() << '|'
      << S.HashMenuWidth() << '|' << S.SaveChecksumFileFormat() << '|' << S.VirusTotalConfirmUpload();
  return out.str();
}
