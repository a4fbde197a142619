#pragma once
// What a run over records with comparison digests found, said once at its end: how many
// matched, did not match, were missing or could not be read.

#include <string>

#include "NxLib.Locale.NLS.h"
#include "uFileHashList.h"

struct TVerificationSummary {
  int Matched = 0, Mismatched = 0, Missing = 0, Unreadable = 0;
  int Total() const { return Matched + Mismatched + Missing + Unreadable; }
  friend bool operator==(const TVerificationSummary&, const TVerificationSummary&) = default;
};

// Over the records that have comparison digests: an error counts before any digest, a
// record whose digests were not compared (not calculated yet, no algorithm in common) is
// left out.
TVerificationSummary SummarizeVerification(const TNxFileHashList& AFiles);

// The status line's sentence for ASummary; empty when no record was verified.
std::string VerificationSummaryText(const TVerificationSummary& ASummary, const TNlsManager& ATexts);
