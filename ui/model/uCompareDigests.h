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

// What the dialog shows: the comparison's result, or that a field's text is a digest in
// none of the program's display forms.
enum class TDigestEvaluation : std::uint8_t { devUndefined, devEqual, devNotEqual, devUnreadable };
using enum TDigestEvaluation;

// Every byte value AText stands for in one of the program's display forms: hexadecimal
// in either letter case, Base32 (letter case ignored: its alphabet has one) and Base64
// (letter case counts), each with or without its padding and exactly as the program
// writes it. A text may read in several forms (64 hexadecimal digits are also 48 bytes of
// Base64); only AByteCount long values count, or, with AByteCount 0, values as long as
// one of the ten algorithms' digests.
std::vector<TNxBytes> DigestTextReadings(std::string_view AText, std::size_t AByteCount = 0);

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
  // undefined. Each text is read in every display form the program writes digests in and
  // compared as bytes: with an algorithm, ADigest against the digest of the record or
  // list; with "Other", the two fields against each other (equal when some reading of the
  // one is a reading of the other). A text that reads in no form is unreadable.
  TDigestEvaluation Evaluate(std::string_view AComputed, std::string_view ADigest) const;
  // The text a field shows for AText: the selected algorithm's hexadecimal digest is
  // shown in upper case, anything else as typed (Base64's letter case is part of it).
  std::string ShownText(std::string_view AText) const;

 private:
  // The selected algorithm's digest of the record or list; null for "Other" or none.
  INxDigest SelectedDigest() const;

  const TNxFileHashInfo* FInfo = nullptr;
  INxDigestList FDigests;
  std::string FTitle;
  std::vector<TNxHash> FHashes;
  std::size_t FSelected = 0;
};

// A dropped text, blanks at either end dropped, when it is a digest in one of the
// display forms; false (and nothing to put in) otherwise.
bool DroppedDigestText(std::string_view AText, std::string& ADigest);

// The result's round sign in a AWidth x AHeight picture at ADpi.
struct TComparisonSign {
  std::uint32_t Circle = 0;  // 0xRRGGBB
  std::int32_t Text = 0;     // the status text's number
  enum TMark : std::uint8_t { smCheck, smCross, smQuestion } Mark = smQuestion;
  int Margin = 5;            // of the check and the cross, from the inner rectangle's edges
  int CirclePoints = 0;      // corners of the polygon that draws the circle
};
TComparisonSign DescribeComparisonSign(TDigestEvaluation AResult, int AWidth, int ADpi);
