/*
 * Decides whether a typed, pasted or dropped digest matches one computed for a file record or a
 * digest list. DigestTextReadings reads a text every way it can: as hexadecimal, Base32 and
 * Base64. It keeps only the readings whose byte count suits a digest. The model takes the selected
 * algorithm's digest from the record or the list, whichever was set last, since each setter clears
 * the other. Evaluate compares the readings with that digest. DescribeComparisonSign turns the
 * result into the colour, text and mark of the sign shown beside the input.
 */
#include "uCompareDigests.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "NxLib.BaseConverter.h"
#include "uText.h"
#include "uTextIds.h"

namespace {

// A text of blanks only gives an empty view.
std::string_view Trimmed(std::string_view AText) {
  const auto first = AText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return AText.substr(first, AText.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsDigestLength(std::size_t ABytes) {
  return std::any_of(HashDigestBits.begin(), HashDigestBits.end(),
                     [ABytes](int ABits) { return static_cast<std::size_t>(ABits / 8) == ABytes; });
}

// AText as the encoder writes ACanonical: the same, or the same without its padding;
// Base32 without regard to letter case.
bool SameEncoding(std::string_view AText, std::string_view ACanonical, bool AIgnoreCase) {
  // The padding is the trailing run of '='; the unpadded form lets text typed without it still
  // match.
  const std::string_view unpadded = ACanonical.substr(0, ACanonical.find_last_not_of('=') + 1);
  auto same = [&](std::string_view A, std::string_view B) { return AIgnoreCase ? SameTextAscii(A, B) : A == B; };
  return same(AText, ACanonical) || same(AText, unpadded);
}

}  // namespace

// One text can have several readings. For example, 32 hex characters give 16 bytes as hexadecimal,
// and the same characters may also be valid Base64 for 24 bytes, so both are kept when their
// lengths fit. A reading equal to an earlier one is dropped.
std::vector<TNxBytes> DigestTextReadings(std::string_view AText, std::size_t AByteCount) {
  std::vector<TNxBytes> readings;
  auto take = [&](TNxBytes ABytes) {
    // With AByteCount zero, any digest length of a known algorithm fits; otherwise only that exact
    // size does.
    const bool fits = AByteCount != 0 ? ABytes.size() == AByteCount : IsDigestLength(ABytes.size());
    if (fits && std::find(readings.begin(), readings.end(), ABytes) == readings.end()) readings.push_back(std::move(ABytes));
  };
  if (AText.empty()) return readings;
  // Hexadecimal needs an even number of hex digits, in either letter case.
  if (AText.size() % 2 == 0 && std::all_of(AText.begin(), AText.end(), [](char c) { return HexDigitValue(c) >= 0; })) {
    TNxBytes bytes(AText.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<std::uint8_t>(HexDigitValue(AText[2 * i]) << 4 | HexDigitValue(AText[2 * i + 1]));
    take(std::move(bytes));
  }
  // The decoders stop quietly at the first character outside their alphabet; a text
  // counts only when the encoder writes its value back the same.
  if (TNxBytes bytes = Base32Decode(UpperCaseAscii(AText)); !bytes.empty() && SameEncoding(AText, Base32Encode(bytes), true))
    take(std::move(bytes));
  // Base64 keeps letter case in the comparison, since its alphabet tells upper from lower.
  if (TNxBytes bytes = Base64Decode(AText); !bytes.empty() && SameEncoding(AText, Base64Encode(bytes), false))
    take(std::move(bytes));
  return readings;
}

// Selecting a file record drops any digest list. The algorithms offered follow the record's
// digests in their order, and the first one is selected.
void TCompareDigestsModel::SetFileHashInfo(const TNxFileHashInfo* AInfo) {
  FInfo = AInfo;
  FDigests.reset();
  FTitle = AInfo ? AInfo->FileName() : std::string();
  FHashes.clear();
  if (AInfo && AInfo->Digests())
    for (const INxDigest& digest : *AInfo->Digests()) FHashes.push_back(digest->Algorithm());
  FSelected = 0;
}

// The list replaces any file record; a null list offers no algorithm.
void TCompareDigestsModel::SetDigestList(std::string ATitle, INxDigestList ADigests) {
  FInfo = nullptr;
  FDigests = std::move(ADigests);
  FTitle = std::move(ATitle);
  FHashes.clear();
  if (FDigests)
    for (const INxDigest& digest : *FDigests) FHashes.push_back(digest->Algorithm());
  FSelected = 0;
}

std::string TCompareDigestsModel::ComputedDigest() const {
  if (OtherSelected()) return {};
  const TNxHash hash = FHashes[FSelected];
  // The record, when set, is asked; a model with neither a record nor a list gives no digest and
  // an empty text.
  const INxDigest digest = FInfo ? FInfo->GetDigest(hash) : FDigests ? FDigests->FindHash(hash) : nullptr;
  return digest ? digest->AsString(dotHexUpperCase) : std::string();
}

INxDigest TCompareDigestsModel::SelectedDigest() const {
  if (OtherSelected()) return nullptr;
  const TNxHash hash = FHashes[FSelected];
  return FInfo ? FInfo->GetDigest(hash) : FDigests ? FDigests->FindHash(hash) : nullptr;
}

TDigestEvaluation TCompareDigestsModel::Evaluate(std::string_view AComputed, std::string_view ADigest) const {
  // A digest copied from a web page often brings a blank along: it is no part of it.
  const std::string_view digest = Trimmed(ADigest);
  // With no algorithm selected, both texts come from the user, and they match when any reading of
  // one equals any reading of the other.
  if (OtherSelected()) {
    const std::string_view computed = Trimmed(AComputed);
    if (computed.empty() || digest.empty()) return devUndefined;
    const std::vector<TNxBytes> mine = DigestTextReadings(computed), theirs = DigestTextReadings(digest);
    if (mine.empty() || theirs.empty()) return devUnreadable;
    for (const TNxBytes& value : mine)
      if (std::find(theirs.begin(), theirs.end(), value) != theirs.end()) return devEqual;
    return devNotEqual;
  }
  if (digest.empty()) return devUndefined;
  const INxDigest own = SelectedDigest();
  if (!own || own->IsEmpty()) return devUndefined;
  const std::vector<TNxBytes> readings = DigestTextReadings(digest, own->Value().size());
  // When no reading has the selected digest's size, a text that reads as some other digest length
  // is a mismatch, and one that reads as none is unreadable. For example, 40 hex digits against a
  // 32-byte digest give 20 bytes, so the result is devNotEqual.
  if (readings.empty()) return DigestTextReadings(digest).empty() ? devUnreadable : devNotEqual;
  return std::find(readings.begin(), readings.end(), own->Value()) != readings.end() ? devEqual : devNotEqual;
}

std::string TCompareDigestsModel::ShownText(std::string_view AText) const {
  const INxDigest own = SelectedDigest();
  const std::string_view text = Trimmed(AText);
  // Only hexadecimal of exactly the digest's length is upper-cased, to look like ComputedDigest;
  // any other text is shown as typed, blanks kept.
  const bool hex = own && text.size() == own->Value().size() * 2 &&
                   std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; });
  return hex ? UpperCaseAscii(AText) : std::string(AText);
}

// A drop is taken only when it reads as a digest of some known length; the blanks around it are
// left out.
bool DroppedDigestText(std::string_view AText, std::string& ADigest) {
  const std::string_view text = Trimmed(AText);
  if (DigestTextReadings(text).empty()) return false;
  ADigest.assign(text);
  return true;
}

TComparisonSign DescribeComparisonSign(TDigestEvaluation AResult, int AWidth, int ADpi) {
  TComparisonSign sign;
  switch (AResult) {
    case devEqual:
      sign.Circle = 0x7FC923;
      sign.Text = 593;  // "Digests match."
      sign.Mark = TComparisonSign::smCheck;
      break;
    case devNotEqual:
      sign.Circle = 0xCF3718;
      sign.Text = 594;  // "Digests do not match."
      sign.Mark = TComparisonSign::smCross;
      break;
    case devUnreadable:
      sign.Circle = 0xCF3718;
      sign.Text = StrNotADigest;
      sign.Mark = TComparisonSign::smCross;
      break;
    default:
      sign.Circle = 0xA0A0A0;
      sign.Text = 604;  // "Type digest(s) for comparison"
      sign.Mark = TComparisonSign::smQuestion;
      break;
  }
  // At 96 dpi the margin is 5 pixels; at 144 dpi, 7.5 rounds to 8.
  sign.Margin = static_cast<int>(std::lround(5.0 * ADpi / 96.0));
  // Enough corners that no edge strays more than an eighth of a pixel from the circle.
  const double radius = AWidth / 2.0;
  // A polygon of n corners whose edges touch the circle has its corners at radius / cos(pi / n),
  // and setting that to radius + 1/8 gives n. A sign 16 pixels wide has radius 8: acos(8 / 8.125)
  // is about 0.1755, and pi over it rounds to 18. A width of zero or less gives no points.
  sign.CirclePoints =
      radius > 0 ? static_cast<int>(std::lround(std::numbers::pi / std::acos(radius / (radius + 0.125)))) : 0;
  return sign;
}
