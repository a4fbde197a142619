#pragma once
// The add-path dialog: one typed or dropped path and, for a file, the block to hash
// given by its offset and length in bytes. A number that cannot be read keeps the
// dialog open with that field focused and the reason beside the buttons.

#include <windows.h>

#include <ole2.h>

#include <string>
#include <utility>

#include "uAddPath.h"
#include "uDialogBase.h"

class TDropTarget;

namespace AddPathIds {
enum : int { IdPath = 101, IdEntireFile, IdBlock, IdOffsetGroup, IdOffset, IdOffsetUpDown, IdLengthGroup, IdLength,
             IdLengthUpDown, IdError };
}

class TAddPathForm final : public TDialogBase {
 public:
  TAddPathForm();

  // The path as typed, and the block (0 and 0: the entire file); valid once closed with OK.
  const std::string& GetPath() const { return FPath; }
  std::int64_t GetOffset() const { return FBlock.Offset; }
  std::int64_t GetLength() const { return FBlock.Length; }
  IDropTarget* PathDropTarget() const;

 protected:
  void OnInit() override;
  void OnLayout(int AWidth, int AHeight) override;
  void OnCommand(int AId, int ACode, HWND AControl) override;
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override;
  void OnDestroy() override;

 private:
  void BlockChosen();
  void Add();
  void Step(HWND AEdit, int ADelta);

  std::string FPath;
  TAddPathBlock FBlock;
  HWND FPathLabel = nullptr, FPathEdit = nullptr, FEntireFile = nullptr, FBlockRadio = nullptr;
  HWND FOffsetGroup = nullptr, FOffset = nullptr, FOffsetUpDown = nullptr;
  HWND FLengthGroup = nullptr, FLength = nullptr, FLengthUpDown = nullptr;
  HWND FError = nullptr, FAdd = nullptr, FCancel = nullptr;
  TDropTarget* FPathDrop = nullptr;
};

// The dialog shown modally; false when cancelled.
bool ShowAddPathForm(HWND AOwner, std::string& APath, TAddPathBlock& ABlock);
