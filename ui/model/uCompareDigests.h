#pragma once
// The compare dialog without its window: what it compares (a queue record, the text
// hashing dialog's digests, or nothing), the algorithms its list offers before "Other",
// the evaluation of the two digest fields, what a drop may put into a field, and the
// round sign that shows the result.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uDigest.h"
#include "uFileHashInfo.h"

class TCompareDigestsModel {
 public:
  // Item mode (or nothing with a null record); the digest list is dropped.
  void SetFileHashInfo(const TNxFileHashInfo* AInfo);
  // Text mode: ATitle is the hashed text.
  void SetDigestList(std::string ATitle, INxDigestList ADigests);

  // The path of the record, or the title of the digest list.
  const std::string& Title() const { return FTitle; }
  // The algorithms offered, in list order; "Other" follows them.
  const std::vector<TNxHash>& Hashes() const { return FHashes; }
  // Entry AIndex of the list: one of Hashes(), or "Other" at Hashes().size().
  void Select(std::size_t AIndex) { FSelected = AIndex; }
  bool OtherSelected() const { return FSelected >= FHashes.size(); }
  // The digest of the selected algorithm in upper-case hexadecimal; empty for "Other"
  // or when there is none.
  std::string ComputedDigest() const;

  // The two fields' texts, blanks at either end ignored: an empty one leaves the result
  // undefined; "Other" compares them without regard to letter case, an algorithm
  // compares ADigest with the digest of the record or list.
  TDigestComparisonResult Evaluate(std::string_view AComputed, std::string_view ADigest) const;

 private:
  const TNxFileHashInfo* FInfo = nullptr;
  INxDigestList FDigests;
  std::string FTitle;
  std::vector<TNxHash> FHashes;
  std::size_t FSelected = 0;
};

// A dropped text, blanks at either end dropped, when it is hexadecimal digits only;
// false (and nothing to put in) otherwise.
bool DroppedDigestText(std::string_view AText, std::string& ADigest);

// The result's round sign in a AWidth x AHeight picture at ADpi.
struct TComparisonSign {
  std::uint32_t Circle = 0;  // 0xRRGGBB
  std::int32_t Text = 0;     // the status text's number
  enum TMark : std::uint8_t { smCheck, smCross, smQuestion } Mark = smQuestion;
  int Margin = 5;            // of the check and the cross, from the inner rectangle's edges
  int CirclePoints = 0;      // corners of the polygon that draws the circle
};
TComparisonSign DescribeComparisonSign(TDigestComparisonResult AResult, int AWidth, int ADpi);
