#pragma once
// How one queue row looks, decided without a window: the two-line card (folder and
// name with a size badge; then progress text, digest badges coloured by comparison, or
// one status badge), its geometry and which badge a point hits. The Win32 painter only
// draws what this says.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "uFileHashInfo.h"

class TNlsManager;

// 0xRRGGBB.
namespace QueueColors {
inline constexpr std::uint32_t RowEven = 0xFFFFFF, RowOdd = 0xF3F7FB;
inline constexpr std::uint32_t SelectedFill = 0xCFE6FD, SelectedFrame = 0x65A6E7;
inline constexpr std::uint32_t Grey = 0xB6B9BC, Match = 0x7FC923, Mismatch = 0xCF3718, Error = 0xD12222;
inline constexpr std::uint32_t BadgeText = 0xFFFFFF, Folder = 0x707070, Name = 0x0054A8, Progress = 0x627080;
inline constexpr std::uint32_t HoverDigest = 0x000000;
}  // namespace QueueColors

// What a digest badge says of its comparison, besides its colour.
enum TBadgeVerdict { bvNone, bvMatch, bvMismatch };

struct TQueueBadge {
  std::string Text;
  std::uint32_t Color = QueueColors::Grey;
  int Algorithm = -1;  // the digest badge's algorithm number; -1 for a status badge
  TBadgeVerdict Verdict = bvNone;
};

struct TQueueItemLook {
  std::string Folder;  // with its trailing separator
  std::string Name;
  std::optional<std::string> SizeBadge;
  bool InProgress = false;
  std::string ProgressText;        // in progress: the text in place of the badges
  std::vector<TQueueBadge> Badges;  // digests in algorithm order, or one status badge
};

// "1.18 MB" and the like; the system's formatter on Windows.
using TByteSizeFormatter = std::function<std::string(std::int64_t)>;

TQueueItemLook DescribeQueueItem(const TNxFileHashInfo& AInfo, float AProgress, const TNlsManager& ATexts,
                                 const TByteSizeFormatter& AFormatSize);

// The row as a screen reader says it: the name, its folder, the size, then each badge
// with its verdict ("SHA-256 matches") or the progress.
std::string SpokenQueueItem(const TQueueItemLook& ALook, const TNlsManager& ATexts);

// A size under a kilobyte in the translation's words, "1 byte" and "512 bytes": the
// system's formatter says "1 bytes", and in the system's language, not the program's.
std::string ByteCountText(std::int64_t ABytes, const TNlsManager& ATexts);

// At most two decimals, no trailing zeros: 0, 12.5, 33.33.
std::string FormatPercent(double AValue);
// "C:\dir\" and "file.txt"; a name without a separator has no folder part.
void SplitItemPath(const std::string& APath, std::string& AFolder, std::string& AName);

// The card's measures at the window's scale.
struct TQueueCardMetrics {
  int TitleTextHeight = 14;
  int BadgeTextHeight = 13;
  int Margin = 4;             // around the card's two rows and between them
  int BadgePadding = 4;       // left and right of a badge's text
  int BadgeVerticalMargin = 2;
  int BadgeSpacing = 2;
  int BadgeHeight() const { return 2 * BadgeVerticalMargin + BadgeTextHeight; }
  int TitleHeight() const { return TitleTextHeight > BadgeHeight() ? TitleTextHeight : BadgeHeight(); }
  int RowHeight() const { return TitleHeight() + BadgeHeight() + 3 * Margin; }
};

// The algorithm whose digest badge lies under AX, or -1. ABadgeWidths: the measured text
// width of each algorithm's label by number; X counts from the row's left edge.
int QueueBadgeHit(const TNxFileHashInfo& AInfo, const std::vector<int>& ABadgeWidths, const TQueueCardMetrics& AMetrics,
                  int AX, int AY);
