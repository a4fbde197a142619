/*
 * Counts each record's verification outcome and words the counts for the status line.
 */
#include "uVerificationSummary.h"

#include "uTextIds.h"

TVerificationSummary SummarizeVerification(const TNxFileHashList& AFiles) {
  TVerificationSummary summary;
  for (const TNxFileHashInfo* info : AFiles) {
    // Each record lands in one count at most: a missing file first, then any other error, then the
    // digest comparison; a record neither all-matched nor containing a mismatch is counted
    // nowhere.
    if (!info->HasComparisonDigestValues()) continue;
    if (info->Status() == fhsErrorFileNotExist) {
      ++summary.Missing;
    } else if (info->HasErrors()) {
      ++summary.Unreadable;
    } else if (info->GetDigestsMatchStatus() == fdmContainsUnmatch) {
      ++summary.Mismatched;
    } else if (info->GetDigestsMatchStatus() == fdmAllMatch) {
      ++summary.Matched;
    }
  }
  return summary;
}

std::string VerificationSummaryText(const TVerificationSummary& ASummary, const TNlsManager& ATexts) {
  if (ASummary.Total() == 0) return {};
  return ATexts.GetFormattedString(StrVerificationSummary,
                                   {ASummary.Matched, ASummary.Mismatched, ASummary.Missing, ASummary.Unreadable});
}
