#pragma once
// The details dialog: one record's path, size, block offset and block size, and a table
// of its digests beside the comparison digests, each row green or red with its equal or
// not-equal sign; Previous and Next step through the records as the main window lists
// them. The main window keeps it current: a completed record is shown again, and a
// record about to leave the queue closes the dialog before it is freed.

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <vector>

#include "uDialogBase.h"
#include "uFileDetails.h"

namespace FileDetailsIds {
enum : int {
  IdPathLabel = 101, IdPath, IdSizeLabel, IdSize, IdOffsetLabel, IdOffset, IdBlockLabel, IdBlock, IdDigestsLabel,
  IdDigests, IdPrevious, IdNext,
};
// The table's columns.
enum : int { ColAlgorithm = 0, ColDigest, ColSign, ColComparison };
}  // namespace FileDetailsIds

class TFileDetailsForm final : public TDialogBase {
 public:
  // The record before (ADirection -1) or after (+1) AInfo, or null; queue order unless set.
  using TStepper = std::function<TNxFileHashInfo*(const TNxFileHashInfo& AInfo, int ADirection)>;

  TFileDetailsForm();

  void SetStepper(TStepper AStepper) { FStepper = std::move(AStepper); }
  // Shows AInfo; null shows the current record again.
  void SetFileInfo(TNxFileHashInfo* AInfo);
  TNxFileHashInfo* FileInfo() const { return FInfo; }
  // A record finished calculating: shown again when it is this one.
  void ItemCompleted(const TNxFileHashInfo& AInfo);
  // Records are about to be freed (AAll: the whole queue): the dialog closes when its
  // record is among them and never touches it again.
  void ItemsRemoving(const std::vector<TNxFileHashInfo*>& AItems, bool AAll);
  const TFileDetailsLook& Look() const { return FLook; }

 protected:
  void OnInit() override;
  void OnLayout(int AWidth, int AHeight) override;
  void OnCommand(int AId, int ACode, HWND AControl) override;
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override;

 private:
  void Refresh();
  TNxFileHashInfo* Neighbour(int ADirection) const;
  LRESULT CustomDraw(NMLVCUSTOMDRAW* ADraw) const;

  TNxFileHashInfo* FInfo = nullptr;
  TStepper FStepper;
  TFileDetailsLook FLook;
  HWND FPathLabel = nullptr, FPath = nullptr, FSizeLabel = nullptr, FSize = nullptr, FOffsetLabel = nullptr,
       FOffset = nullptr, FBlockLabel = nullptr, FBlock = nullptr, FDigestsLabel = nullptr, FList = nullptr,
       FPrevious = nullptr, FNext = nullptr, FClose = nullptr;
};
