#pragma once
// The process list dialog: the executables of the running processes, one row each with
// all its process ids, searched, sorted and ticked; OK hands the ticked rows shown to
// the queue.

#include <windows.h>

#include <string>
#include <memory>
#include <vector>

#include "uDialogBase.h"
#include "uProcessList.h"

namespace ProcessListIds {
enum : int { IdLabel = 101, IdSearch, IdList, IdSelectAll, IdSelectNone, IdRefresh };
}

class TProcessListForm final : public TDialogBase {
 public:
  explicit TProcessListForm(IProcessSource& ASource);

  const TProcessListModel& Model() const { return FModel; }
  // The paths of the ticked rows shown, in their order; how many were appended.
  int GetSelectedProcesses(std::vector<std::string>& AList) const { return FModel.GetSelectedProcesses(AList); }

 protected:
  void OnInit() override;
  void OnLayout(int AWidth, int AHeight) override;
  void OnCommand(int AId, int ACode, HWND AControl) override;
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override;

 private:
  void BuildList();
  // The rows shown, in the model's order, with their ticks and the header's sort sign.
  void ShowRows();

  IProcessSource& FSource;
  TProcessListModel FModel;
  HWND FLabel = nullptr, FSearch = nullptr, FList = nullptr, FSelectAll = nullptr, FSelectNone = nullptr,
       FRefresh = nullptr, FOK = nullptr, FCancel = nullptr;
  bool FFilling = false;
};

// The dialog over the system's processes, shown modally: the chosen paths, none when
// cancelled.
std::vector<std::string> ShowProcessListForm(HWND AOwner);
