/*
 * Turns one queue record into the details dialog's texts and rows, and maps a row's comparison
 * result to its fill colour and sign strokes. DescribeFileDetails gets its size texts from
 * DetailsSizeText and DetailsBlockSize, using the byte-size and exact-number formatters the caller
 * hands in; DetailsRowColor and DetailsSign read nothing but a row's result and its cell size.
 */
#include "uFileDetails.h"

#include <cmath>

#include "NxLib.Locale.NLS.h"
#include "uPathNames.h"
#include "uTextIds.h"

std::string FormatThousands(std::int64_t AValue, std::string_view ASeparator) {
  const bool negative = AValue < 0;
  // The magnitude as unsigned, so that the lowest value does not overflow.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(AValue) : static_cast<std::uint64_t>(AValue);
  std::string digits = std::to_string(magnitude);
  std::string out;
  // The leading group takes the digits left over by threes: 1234567 has 7 digits, so it starts
  // with "1" and the loop adds ",234" and ",567". A length divisible by three starts with a full
  // group.
  const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (std::size_t i = first; i < digits.size(); i += 3) {
    out += ASeparator;
    out.append(digits, i, 3);
  }
  return negative ? "-" + out : out;
}

std::string DetailsSizeText(std::int64_t ASize, const TNlsManager& ATexts, const TByteSizeFormatter& AFormatSize,
                            const TNumberFormatter& AFormatNumber) {
  // A negative size means unknown; DescribeFileDetails passes -1 for a block size it cannot work
  // out.
  if (ASize < 0) return ATexts.GetString(StrUnknown);
  if (ASize < 1024) return AFormatSize(ASize);
  return ATexts.GetFormattedString(StrSizeWithBytes, {AFormatSize(ASize), AFormatNumber(ASize)});
}

std::optional<std::int64_t> DetailsBlockSize(std::int64_t ASize, std::int64_t AOffset, std::int64_t ABlockLength) {
  std::optional<std::int64_t> size;
  if (ASize > 0) {
    // With a size of 1000, an offset of 200 and a block length of 500, the size less the offset
    // (800) is cut to 500 below. An offset of 1200 gives no size at all.
    if (AOffset > ASize || AOffset < 0) return std::nullopt;
    size = ASize - AOffset;
  } else if (ABlockLength > 0) {
    size = ABlockLength;
  } else if (ASize == 0) {
    size = 0;
  } else {
    return std::nullopt;
  }
  if (ABlockLength > 0 && ABlockLength < *size) size = ABlockLength;
  return size;
}

TFileDetailsLook DescribeFileDetails(const TNxFileHashInfo& AInfo, const TNlsManager& ATexts,
                                     const TByteSizeFormatter& AFormatSize, const TNumberFormatter& AFormatNumber) {
  TFileDetailsLook look;
  // A record without a file name is shown by its caption instead.
  look.FullPath = AInfo.FileName().empty() ? AInfo.FileCaption() : AInfo.FileName();
  look.Caption = std::string(ExtractFileNamePart(look.FullPath, psWindows));
  look.FileSize = DetailsSizeText(AInfo.FileSize(), ATexts, AFormatSize, AFormatNumber);
  look.Offset = std::to_string(AInfo.Offset());
  const std::optional<std::int64_t> block = DetailsBlockSize(AInfo.FileSize(), AInfo.Offset(), AInfo.BlockSize());
  look.BlockSize = DetailsSizeText(block.value_or(-1), ATexts, AFormatSize, AFormatNumber);
  for (int i = 0; i < HashCount; ++i) {
    const TNxHash h = HashAt(i);
    const INxDigest digest = AInfo.Digests() ? AInfo.GetDigest(h) : nullptr;
    const INxDigest comparison = AInfo.GetComparisonDigest(h);
    // An algorithm with neither a digest nor a comparison digest gets no row, so Rows holds only
    // what the record has.
    if (!digest && !comparison) continue;
    TFileDetailsRow row;
    row.Hash = h;
    row.Algorithm = std::string(HashDisplayName(h));
    if (digest) row.Digest = digest->ToString();
    if (comparison) row.ComparisonDigest = comparison->ToString();
    if (const TNxComparisonMap* results = AInfo.ComparisonResults()) results->Find(h, row.Result);
    look.Rows.push_back(std::move(row));
  }
  look.PreviousEnabled = AInfo.PreviousFile() != nullptr;
  look.NextEnabled = AInfo.NextFile() != nullptr;
  return look;
}

std::optional<std::uint32_t> DetailsRowColor(TDigestComparisonResult AResult) {
  switch (AResult) {
    case dcrEqual: return DetailsColors::EqualRow;
    case dcrNotEqual: return DetailsColors::NotEqualRow;
    case dcrUndefined: break;
  }
  return std::nullopt;
}

TDetailsSign DetailsSign(TDigestComparisonResult AResult, int AWidth, int AHeight) {
  TDetailsSign sign;
  // A height of 4 or less leaves no room between the 2-pixel insets.
  if (AResult == dcrUndefined || AWidth <= 0 || AHeight <= 4) return sign;
  sign.Present = true;
  sign.Color = AResult == dcrEqual ? DetailsColors::EqualSign : DetailsColors::NotEqualSign;
  // The centred square of the cell's height, inset by 2 pixels.
  const int side = std::min(AWidth, AHeight);
  const int left = (AWidth - side) / 2;
  sign.X1 = left + 2;
  sign.X2 = left + side - 2;
  const int h = AHeight;
  // The strokes sit at a third and two thirds of the height inside the insets. A 20 x 16 cell
  // gives X1 4, X2 16, Y1 6 and Y2 10, and for "not equal" a slash from (5, 13) to (15, 3).
  sign.Y1 = 2 + static_cast<int>(std::lround((h - 4) * 0.33));
  sign.Y2 = 2 + static_cast<int>(std::lround((h - 4) * 0.67));
  if (AResult == dcrNotEqual) {
    sign.Slash = true;
    sign.SlashX1 = sign.X1 + static_cast<int>(std::lround((sign.X2 - sign.X1) * 0.1));
    sign.SlashY1 = h - 3;
    sign.SlashX2 = sign.X1 + static_cast<int>(std::lround((sign.X2 - sign.X1) * 0.9));
    sign.SlashY2 = 3;
  }
  return sign;
}

void TFileDetailsCursor::Forget(const TNxFileHashInfo* AInfo) {
  if (!AInfo || AInfo != FInfo) return;
  // This reads the record's neighbours, so it has to run while the record still links to them.
  FInfo = FInfo->NextFile() ? FInfo->NextFile() : FInfo->PreviousFile();
}
