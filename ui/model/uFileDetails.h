#pragma once
// The details dialog without a window: its texts for one record (path, size,
// block offset, block size, and one row per algorithm with its digest, comparison digest
// and comparison state), the row colours and the equal/not-equal sign's strokes, and the
// stepping to the previous and next record in queue order.
//
// The dialog calls DescribeFileDetails when it shows a record, after Previous or Next, and
// when the main window tells it that its record completed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uFileHashInfo.h"
#include "uQueueItemLook.h"

class TNlsManager;

// The exact size with thousands separators ("1,234,567"); GetNumberFormatEx on Windows.
using TNumberFormatter = std::function<std::string(std::int64_t)>;
std::string FormatThousands(std::int64_t AValue, std::string_view ASeparator = ",");

namespace DetailsColors {  // 0xRRGGBB
inline constexpr std::uint32_t EqualRow = 0x93FF93, NotEqualRow = 0xFF9393;
inline constexpr std::uint32_t EqualSign = 0x00CF00, NotEqualSign = 0xFF0000;
}  // namespace DetailsColors

struct TFileDetailsRow {
  TNxHash Hash = hshCrc32;
  std::string Algorithm;         // the display name
  std::string Digest;            // default text form (upper-case hexadecimal); empty without
  std::string ComparisonDigest;  // the same for the comparison digest
  TDigestComparisonResult Result = dcrUndefined;
  friend bool operator==(const TFileDetailsRow&, const TFileDetailsRow&) = default;
};

struct TFileDetailsLook {
  std::string Caption;  // the file-name part of the path
  std::string FullPath;
  std::string FileSize;
  std::string Offset;
  std::string BlockSize;
  std::vector<TFileDetailsRow> Rows;
  bool PreviousEnabled = false;
  bool NextEnabled = false;
};

// "Unknown" for a negative size; below 1024 bytes the byte-size text alone; else
// "%s (%s bytes)" with the byte-size text and the exact size with separators.
std::string DetailsSizeText(std::int64_t ASize, const TNlsManager& ATexts, const TByteSizeFormatter& AFormatSize,
                            const TNumberFormatter& AFormatNumber);
// The bytes the record stands for: with a known size (above 0) the size less the offset,
// none when the offset lies beyond it; else the block length, none when there is neither
// (a negative size and no block length). A block length above 0 that is smaller wins.
std::optional<std::int64_t> DetailsBlockSize(std::int64_t ASize, std::int64_t AOffset, std::int64_t ABlockLength);

TFileDetailsLook DescribeFileDetails(const TNxFileHashInfo& AInfo, const TNlsManager& ATexts,
                                     const TByteSizeFormatter& AFormatSize, const TNumberFormatter& AFormatNumber);

// The sign column of a row, for a cell AWidth x AHeight pixels: two horizontal strokes
// (2 pixels high) from X1 to X2 at Y1 and Y2, and for "not equal" a stroke from (SlashX1,
// SlashY1) to (SlashX2, SlashY2). Undefined rows have no sign.
struct TDetailsSign {
  bool Present = false;
  std::uint32_t Color = 0;
  int X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  bool Slash = false;
  int SlashX1 = 0, SlashY1 = 0, SlashX2 = 0, SlashY2 = 0;
};
TDetailsSign DetailsSign(TDigestComparisonResult AResult, int AWidth, int AHeight);
// The row's fill colour; nullopt for the window colour.
std::optional<std::uint32_t> DetailsRowColor(TDigestComparisonResult AResult);

// The record the dialog shows and the steps through the queue (filters ignored).
class TFileDetailsCursor {
 public:
  explicit TFileDetailsCursor(TNxFileHashInfo* AInfo = nullptr) : FInfo(AInfo) {}
  TNxFileHashInfo* Info() const { return FInfo; }
  // A given record replaces the one shown; null keeps it (SetFileInfo of the original).
  void SetInfo(TNxFileHashInfo* AInfo) {
    if (AInfo) FInfo = AInfo;
  }
  bool CanPrevious() const { return FInfo && FInfo->PreviousFile(); }
  bool CanNext() const { return FInfo && FInfo->NextFile(); }
  bool Previous() { return Step(FInfo ? FInfo->PreviousFile() : nullptr); }
  bool Next() { return Step(FInfo ? FInfo->NextFile() : nullptr); }
  // The record is leaving the queue: the cursor moves off it (next, else previous, else none).
  void Forget(const TNxFileHashInfo* AInfo);

 private:
  bool Step(TNxFileHashInfo* ATo) {
    if (!ATo) return false;
    FInfo = ATo;
    return true;
  }
  TNxFileHashInfo* FInfo;
};
