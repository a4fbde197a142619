/*
 * Filters the queue's file records for display. SetOptions compiles the search text into a
 * matcher. Passes and both Apply overloads test each record first by kind (all, unmatched digests,
 * errors), then by search over its path and, when asked, its digests in upper-case hex. The
 * matcher keeps state within a pass, so StartPass resets it before and after each scan. The filter
 * captions come from the NLS manager with counts from the list statistics.
 */
#include "uQueueFilter.h"

#include <algorithm>

#include "NxLib.Locale.NLS.h"
#include "uTextIds.h"

TQueueFilter::TQueueFilter() = default;
TQueueFilter::~TQueueFilter() = default;
TQueueFilter::TQueueFilter(TQueueFilter&&) noexcept = default;
TQueueFilter& TQueueFilter::operator=(TQueueFilter&&) noexcept = default;

namespace {

bool IsBlank(std::string_view AText) {
  // Every byte a space or control character; an empty text counts as blank.
  return std::all_of(AText.begin(), AText.end(), [](char C) { return static_cast<unsigned char>(C) <= ' '; });
}

}  // namespace

bool TQueueFilter::SetOptions(const TQueueFilterOptions& AOptions, TQueueFilterError* AError) {
  std::unique_ptr<TNxTextMatcher> matcher;
  if (!AOptions.Text.empty()) {
    matcher = std::make_unique<TNxTextMatcher>();
    // A blank text is compiled as plain text even when a regular expression is asked for. AError
    // receives the compile failure.
    if (!matcher->Compile(AOptions.Text, AOptions.RegularExpression && !IsBlank(AOptions.Text), AError)) {
      // The search in force stays; the kind and the digest option still follow.
      FOptions.Kind = AOptions.Kind;
      FOptions.SearchDigests = AOptions.SearchDigests;
      return false;
    }
  }
  // On success the options and matcher are replaced together. An empty text leaves FMatcher null,
  // meaning no search.
  FOptions = AOptions;
  FMatcher = std::move(matcher);
  return true;
}

bool TQueueFilter::UsesRegularExpression() const {
  return FOptions.RegularExpression && !FOptions.Text.empty() && !IsBlank(FOptions.Text);
}

const std::string& TQueueFilter::SearchedPath(const TNxFileHashInfo& AInfo) {
  // A record without a file name is searched by its caption.
  return AInfo.FileName().empty() ? AInfo.FileCaption() : AInfo.FileName();
}

bool TQueueFilter::KindPasses(const TNxFileHashInfo& AInfo) const {
  switch (FOptions.Kind) {
    case qfkInvalids: return AInfo.GetDigestsMatchStatus() == fdmContainsUnmatch;
    case qfkErrors: return AInfo.HasErrors();
    case qfkAll: break;
  }
  return true;
}

bool TQueueFilter::SearchPasses(const TNxFileHashInfo& AInfo) {
  if (!FMatcher) return true;
  if (FMatcher->Matches(SearchedPath(AInfo))) return true;
  // Digests are searched only when asked for and when the record has any.
  if (!FOptions.SearchDigests || !AInfo.Digests()) return false;
  static constexpr char Hex[] = "0123456789ABCDEF";
  char text[256];
  for (const INxDigest& digest : *AInfo.Digests()) {
    if (!digest) continue;
    const TNxBytes& value = digest->Value();
    // Empty values and values over 128 bytes, which would overflow the 256-character buffer, are
    // skipped.
    if (value.empty() || value.size() * 2 > sizeof text) continue;
    std::size_t n = 0;
    for (const std::uint8_t b : value) {
      // Each byte gives two upper-case hex digits: 0x3A gives "3A".
      text[n++] = Hex[b >> 4];
      text[n++] = Hex[b & 15];
    }
    if (FMatcher->Matches(std::string_view(text, n))) return true;
  }
  return false;
}

bool TQueueFilter::Passes(const TNxFileHashInfo& AInfo) {
  // One record on its own is a pass of its own: earlier failures do not decide it.
  if (FMatcher) FMatcher->StartPass();
  return KindPasses(AInfo) && SearchPasses(AInfo);
}

void TQueueFilter::Apply(std::span<TNxFileHashInfo* const> ARecords, std::vector<TNxFileHashInfo*>& AVisible) {
  AVisible.clear();
  AVisible.reserve(ARecords.size());
  if (FMatcher) FMatcher->StartPass();
  // Null records are skipped here; the list overload below does not check for them.
  for (TNxFileHashInfo* info : ARecords)
    if (info && KindPasses(*info) && SearchPasses(*info)) AVisible.push_back(info);
  // Resetting again after the scan lets the next use start afresh.
  if (FMatcher) FMatcher->StartPass();
}

void TQueueFilter::Apply(const TNxFileHashList& AFiles, std::vector<TNxFileHashInfo*>& AVisible) {
  AVisible.clear();
  AVisible.reserve(static_cast<std::size_t>(AFiles.Count()));
  if (FMatcher) FMatcher->StartPass();
  for (TNxFileHashInfo* info : AFiles)
    if (KindPasses(*info) && SearchPasses(*info)) AVisible.push_back(info);
  if (FMatcher) FMatcher->StartPass();
}

TQueueFilterCaptions QueueFilterCaptions(int ACount, const TNxFileHashListStatistics& AStatistics,
                                         const TNlsManager& ATexts) {
  TQueueFilterCaptions captions;
  captions.All = ATexts.GetFormattedString(StrFilterAllCount, {ACount});
  // A count is shown only when it is above zero; zero uses the plain caption.
  captions.Invalids = AStatistics.NoMatch > 0 ? ATexts.GetFormattedString(StrFilterInvalidsCount, {AStatistics.NoMatch})
                                              : ATexts.GetString(StrFilterInvalids);
  captions.Errors = AStatistics.Errors > 0 ? ATexts.GetFormattedString(StrFilterErrorsCount, {AStatistics.Errors})
                                           : ATexts.GetString(StrFilterError);
  return captions;
}

std::string QueueFilterMenuCaption(TQueueFilterKind AKind, const TNlsManager& ATexts) {
  switch (AKind) {
    case qfkInvalids: return ATexts.GetString(StrShowInvalids);
    case qfkErrors: return ATexts.GetString(StrShowErrors);
    case qfkAll: break;
  }
  // qfkAll, and any value outside the listed cases, returns the "show all" caption.
  return ATexts.GetString(StrShowAll);
}
