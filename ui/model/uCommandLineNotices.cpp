/*
 * Turns the refusals found in a command line into text for one error box: one localised line each,
 * joined by line breaks, with none after the last.
 */
#include "uCommandLineNotices.h"

#include "NxLib.Locale.NLS.h"
#include "uTextIds.h"

std::string CommandLineNoticesText(const std::vector<TCommandLineNotice>& ANotices, const TNlsManager& ATexts) {
  std::string text;
  for (const TCommandLineNotice& notice : ANotices) {
    if (!text.empty()) text += '\n';
    switch (notice.Problem) {
      // The switch is shown with its slash.
      case clpBadNumber: text += ATexts.GetFormattedString(StrSwitchNotANumber, {"/" + notice.Subject, notice.Value}); break;
      case clpUnreadableBatch: text += ATexts.GetFormattedString(StrBatchUnreadable, {notice.Subject}); break;
      case clpBatchKept: text += ATexts.GetFormattedString(StrBatchKept, {notice.Subject}); break;
    }
  }
  return text;
}
