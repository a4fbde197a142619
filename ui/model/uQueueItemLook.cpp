/*
 * Turns a queue record into its card and answers questions about it. DescribeQueueItem splits the
 * path and sets the size badge, then fills one of three things: the progress text, a badge for
 * each computed digest coloured by its comparison, or a single status badge. SpokenQueueItem reads
 * that card back as one comma-separated line. QueueBadgeHit lays the digest badges out left to
 * right from the margin to find the one under a point.
 */
#include "uQueueItemLook.h"

#include <cmath>
#include <cstdio>

#include "NxLib.Locale.NLS.h"
#include "uTextIds.h"

std::string SpokenQueueItem(const TQueueItemLook& ALook, const TNlsManager& ATexts) {
  std::string text = ALook.Name;
  // Empty parts are skipped, so a row without a folder reads "a.txt, SHA-256 matches" with no
  // doubled separator.
  auto add = [&](const std::string& APart) {
    if (!APart.empty()) text += ", " + APart;
  };
  add(ALook.Folder);
  if (ALook.SizeBadge) add(*ALook.SizeBadge);
  if (ALook.InProgress) add(ALook.ProgressText);
  for (const TQueueBadge& badge : ALook.Badges)
    add(badge.Verdict == bvMatch      ? ATexts.GetFormattedString(StrBadgeMatches, {badge.Text})
        : badge.Verdict == bvMismatch ? ATexts.GetFormattedString(StrBadgeDiffers, {badge.Text})
                                      : badge.Text);
  return text;
}

std::string ByteCountText(std::int64_t ABytes, const TNlsManager& ATexts) {
  return ATexts.GetFormattedString(ABytes == 1 ? StrByteCountOne : StrByteCountOther, {ABytes});
}

std::string FormatPercent(double AValue) {
  // Formatting a number of our own (not translated text) is safe with snprintf.
  char text[32];
  // The value is rounded to two decimals before printing and then trimmed: 12.5 prints "12.50" and
  // becomes "12.5", and 100 prints "100.00" and becomes "100". The loop stops at the point, so
  // zeros before it stay.
  std::snprintf(text, sizeof text, "%.2f", std::round(AValue * 100.0) / 100.0);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

void SplitItemPath(const std::string& APath, std::string& AFolder, std::string& AName) {
  // Either separator splits, and the folder keeps it: "C:\dir\file.txt" cuts at index 6, giving
  // "C:\dir\" and "file.txt". A path ending in a separator gives an empty name.
  const std::size_t cut = APath.find_last_of("\\/");
  if (cut == std::string::npos) {
    AFolder.clear();
    AName = APath;
    return;
  }
  AFolder = APath.substr(0, cut + 1);
  AName = APath.substr(cut + 1);
}

namespace {

std::uint32_t ComparisonColor(TDigestComparisonResult AResult) {
  switch (AResult) {
    case dcrEqual: return QueueColors::Match;
    case dcrNotEqual: return QueueColors::Mismatch;
    default: return QueueColors::Grey;
  }
}

TQueueBadge StatusBadge(const TNxFileHashInfo& AInfo, const TNlsManager& ATexts) {
  if (AInfo.FilePathType() == pthUnknown) return {ATexts.GetString(StrErrorCannotOpen), QueueColors::Error};
  switch (AInfo.Status()) {
    case fhsCanceled: return {ATexts.GetString(StrCanceled), QueueColors::Error};
    case fhsError: return {ATexts.GetString(StrError), QueueColors::Error};
    case fhsErrorFileNotExist: return {ATexts.GetString(StrErrorFileNotFound), QueueColors::Error};
    case fhsErrorCannotOpenFile: return {ATexts.GetString(StrErrorCannotOpen), QueueColors::Error};
    default: return {ATexts.GetString(StrQueued), QueueColors::Grey};
  }
}

}  // namespace

TQueueItemLook DescribeQueueItem(const TNxFileHashInfo& AInfo, float AProgress, const TNlsManager& ATexts,
                                 const TByteSizeFormatter& AFormatSize) {
  TQueueItemLook look;
  SplitItemPath(AInfo.FileName().empty() ? AInfo.FileCaption() : AInfo.FileName(), look.Folder, look.Name);
  // A negative size gives no size badge; otherwise a positive block size is shown in place of the
  // file size.
  if (AInfo.FileSize() >= 0) look.SizeBadge = AFormatSize(AInfo.BlockSize() > 0 ? AInfo.BlockSize() : AInfo.FileSize());
  const TFileHashStatus status = AInfo.Status();
  look.InProgress = status == fhsInProgress || status == fhsPaused;
  if (look.InProgress) {
    look.ProgressText = ATexts.GetFormattedString(
        status == fhsPaused ? StrCalculatingPercentPaused : StrCalculatingPercent, {FormatPercent(AProgress)});
  } else if (status == fhsComplete) {
    for (int i = 0; i < HashCount; ++i) {
      const TNxHash h = HashAt(i);
      if (!AInfo.GetDigest(h)) continue;
      TDigestComparisonResult result = dcrUndefined;
      // Without a comparison map, or without an entry for the algorithm, the result stays
      // dcrUndefined, so the badge is grey with no verdict.
      if (const TNxComparisonMap* comparisons = AInfo.ComparisonResults()) comparisons->Find(h, result);
      const TBadgeVerdict verdict = result == dcrEqual ? bvMatch : result == dcrNotEqual ? bvMismatch : bvNone;
      look.Badges.push_back({std::string(HashDisplayName(h)), ComparisonColor(result), i, verdict});
    }
  } else {
    look.Badges.push_back(StatusBadge(AInfo, ATexts));
  }
  return look;
}

int QueueBadgeHit(const TNxFileHashInfo& AInfo, const std::vector<int>& ABadgeWidths, const TQueueCardMetrics& AMetrics,
                  int AX, int AY) {
  if (!AInfo.HasDigestValues()) return -1;
  // With the default metrics the band starts at 25: 4, plus the title's 17 (it takes the badge
  // height of 2*2+13), plus 4. It is 17 high.
  const int top = AMetrics.Margin + AMetrics.TitleHeight() + AMetrics.Margin;
  if (AY < top || AY >= top + AMetrics.BadgeHeight()) return -1;
  int left = AMetrics.Margin;
  for (int i = 0; i < HashCount && i < static_cast<int>(ABadgeWidths.size()); ++i) {
    // Skipping algorithms without a digest keeps in step with DescribeQueueItem, which adds badges
    // only for those. With a width of 40 the first badge spans 4 to 52 and the next starts at 54,
    // so a point in the gap hits none.
    if (ABadgeWidths[i] <= 0 || !AInfo.GetDigest(HashAt(i))) continue;
    const int right = left + ABadgeWidths[i] + 2 * AMetrics.BadgePadding;
    if (AX >= left && AX < right) return i;
    left = right + AMetrics.BadgeSpacing;
  }
  return -1;
}
