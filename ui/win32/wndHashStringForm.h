#pragma once
// The text hashing dialog: a typed or dropped text in one of seven byte forms, digested
// by its own set of algorithms (remembered apart from the queue's), the results in the
// chosen digest form and, on request, in the compare dialog.

#include <windows.h>

#include <ole2.h>

#include <string>
#include <utility>

#include "uDialogBase.h"
#include "uHashString.h"
#include "uWinOwners.h"

class TDropTarget;

namespace HashStringIds {
enum : int { IdText = 101, IdEncoding, IdHashes, IdOutput, IdCompare, IdCalculate };
}

class THashStringForm final : public TDialogBase {
 public:
  THashStringForm();
  ~THashStringForm() override;

  // Puts AText into the text box; a text that is not empty is hashed at once.
  void SetTextString(const std::wstring& AText);

  const THashStringModel& Model() const { return FModel; }
  IDropTarget* TextDropTarget() const;
  // Compare digests hands its results to this instead of the dialog, for tests.
  void (*OnCompare)(HWND AOwner, const std::string& ATitle, const INxDigestList& ADigests) = nullptr;

 protected:
  void OnInit() override;
  void OnLayout(int AWidth, int AHeight) override;
  void OnCommand(int AId, int ACode, HWND AControl) override;
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override;
  void OnDestroy() override;

 private:
  void Calculate();
  void Compare();
  // Results no longer belong to what is shown: the memo empties, Compare is disabled.
  void ShowResults();
  void TextChanged();
  void HashesChanged();
  std::wstring Text() const;

  THashStringModel FModel;
  std::wstring FInitialText;
  HWND FTextLabel = nullptr, FText = nullptr, FEncodingLabel = nullptr, FEncoding = nullptr, FHashes = nullptr,
       FOutput = nullptr, FCompare = nullptr, FCalculate = nullptr, FClose = nullptr;
  TGdiObject<HFONT> FOutputFont;
  TDropTarget* FTextDrop = nullptr;
  bool FInitialising = false;
};

// The dialog shown modally, with AText (hashed at once when not empty).
void ShowHashStringForm(HWND AOwner, const std::wstring& AText = {});
