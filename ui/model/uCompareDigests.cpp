#include "uCompareDigests.h"

#include <cmath>
#include <numbers>

#include "uText.h"

namespace {

std::string_view Trimmed(std::string_view AText) {
  const auto first = AText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return AText.substr(first, AText.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void TCompareDigestsModel::SetFileHashInfo(const TNxFileHashInfo* AInfo) {
  FInfo = AInfo;
  FDigests.reset();
  FTitle = AInfo ? AInfo->FileName() : std::string();
  FHashes.clear();
  if (AInfo && AInfo->Digests())
    for (const INxDigest& digest : *AInfo->Digests()) FHashes.push_back(digest->Algorithm());
  FSelected = 0;
}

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
  const INxDigest digest = FInfo ? FInfo->GetDigest(hash) : FDigests ? FDigests->FindHash(hash) : nullptr;
  return digest ? digest->AsString(dotHexUpperCase) : std::string();
}

TDigestComparisonResult TCompareDigestsModel::Evaluate(std::string_view AComputed, std::string_view ADigest) const {
  // A digest copied from a web page often brings a blank along: it is no part of it.
  const std::string digest = UpperCaseAscii(Trimmed(ADigest));
  if (OtherSelected()) {
    const std::string_view computed = Trimmed(AComputed);
    if (computed.empty() || digest.empty()) return dcrUndefined;
    return SameTextAscii(computed, digest) ? dcrEqual : dcrNotEqual;
  }
  if (digest.empty()) return dcrUndefined;
  const TNxHash hash = FHashes[FSelected];
  if (FInfo) return FInfo->CompareDigests(hash, digest, dotHexUpperCase);
  if (FDigests) return FDigests->CompareDigestString(hash, digest, dotHexUpperCase);
  return dcrUndefined;
}

bool DroppedDigestText(std::string_view AText, std::string& ADigest) {
  const std::string_view text = Trimmed(AText);
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  ADigest.assign(text);
  return true;
}

TComparisonSign DescribeComparisonSign(TDigestComparisonResult AResult, int AWidth, int ADpi) {
  TComparisonSign sign;
  switch (AResult) {
    case dcrEqual:
      sign.Circle = 0x7FC923;
      sign.Text = 593;  // "Digests match."
      sign.Mark = TComparisonSign::smCheck;
      break;
    case dcrNotEqual:
      sign.Circle = 0xCF3718;
      sign.Text = 594;  // "Digests do not match."
      sign.Mark = TComparisonSign::smCross;
      break;
    default:
      sign.Circle = 0xA0A0A0;
      sign.Text = 604;  // "Type digest(s) for comparison"
      sign.Mark = TComparisonSign::smQuestion;
      break;
  }
  sign.Margin = static_cast<int>(std::lround(5.0 * ADpi / 96.0));
  // Enough corners that no edge strays more than an eighth of a pixel from the circle.
  const double radius = AWidth / 2.0;
  sign.CirclePoints =
      radius > 0 ? static_cast<int>(std::lround(std::numbers::pi / std::acos(radius / (radius + 0.125)))) : 0;
  return sign;
}
