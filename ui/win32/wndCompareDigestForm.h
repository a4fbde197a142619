#pragma once
// The compare dialog: a digest typed or dropped by the user against one of a queue
// record, of the text hashing dialog, or against a second typed one ("Other"). The
// result shows as a round sign and a text while the user types.

#include <windows.h>

#include <ole2.h>

#include <string>
#include <utility>

#include "uCompareDigests.h"
#include "uDialogBase.h"
#include "uWinOwners.h"

class TDropTarget;

namespace CompareDigestIds {
enum : int { IdFile = 101, IdHash, IdComputed, IdDigest, IdResult, IdStatus };
}

class TCompareDigestForm final : public TDialogBase {
 public:
  TCompareDigestForm();
  ~TCompareDigestForm() override;

  // Item mode, or nothing to compare with a null record.
  void SetFileHashInfo(const TNxFileHashInfo* AInfo);
  // Text mode: the hashed text and its digests.
  void SetDigestList(const std::string& ATitle, const INxDigestList& ADigests);

  TDigestEvaluation ComparisonResult() const { return FResult; }
  // The drop targets of the computed and the typed digest, for tests.
  IDropTarget* ComputedDropTarget() const;
  IDropTarget* DigestDropTarget() const;

 protected:
  void OnInit() override;
  void OnLayout(int AWidth, int AHeight) override;
  void OnCommand(int AId, int ACode, HWND AControl) override;
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override;
  void OnDestroy() override;

 private:
  void Fill();
  void HashChanged();
  // An edit's text changed: upper case with the caret where it was, then the evaluation.
  void EditChanged(HWND AEdit);
  void Evaluate();
  void DrawSign(const DRAWITEMSTRUCT& AItem) const;

  TCompareDigestsModel FModel;
  TDigestEvaluation FResult = devUndefined;
  HWND FFile = nullptr, FHash = nullptr, FComputed = nullptr, FDigest = nullptr, FSign = nullptr, FStatus = nullptr,
       FClose = nullptr;
  TGdiObject<HFONT> FDigestFont;
  TDropTarget* FComputedDrop = nullptr;
  TDropTarget* FDigestDrop = nullptr;
  bool FUpdating = false;
};

// The dialog for a queue record (or none), shown modally.
void ShowCompareDigestForm(HWND AOwner, const TNxFileHashInfo* AInfo);
// The dialog for digests of a text, shown modally.
void ShowCompareDigestForm(HWND AOwner, const std::string& ATitle, const INxDigestList& ADigests);
