#pragma once
// The drop-down list under the algorithm button: a title, the algorithms in their five
// families with check boxes, Select all and Select none on its menu, a double click
// toggling a row or a whole family, the digit keys toggling the first ten algorithms. It
// closes when it loses the focus or on Esc, keeps the main window's title bar drawn
// active while it is open, and remembers the size the user gives it.

#include <windows.h>

#include <commctrl.h>

#include <functional>

#include "uHashListModel.h"
#include "uWindowBase.h"
#include "uWinOwners.h"

namespace HashListIds {
enum : int { IdList = 101, IdSelectAll, IdSelectNone };
}

class THashListForm final : public TWindowBase {
 public:
  using TChangeCallback = std::function<void(THashListForm& AForm, TNxHashes AHashes)>;

  // Created hidden, owned by AOwner.
  explicit THashListForm(HWND AOwner);
  ~THashListForm() override;

  // The ticked set; no callback follows.
  void SetHashes(TNxHashes AHashes);
  TNxHashes Hashes() const { return FModel.Hashes(); }
  // Called once for every change the user makes.
  void SetSelectionChangeCallback(TChangeCallback ACallback) { FCallback = std::move(ACallback); }
  // After the list hid itself (a click elsewhere, Esc) or was hidden.
  void SetHiddenCallback(std::function<void()> ACallback) { FHiddenCallback = std::move(ACallback); }

  // Shown and focused below AButton (screen coordinates), on its reading side; the rows
  // are built anew.
  void ShowBelow(const RECT& AButton);
  void Hide();
  bool Visible() const { return FWindow && IsWindowVisible(FWindow); }
  // Closed by a click outside a moment ago: the click on the button that opened it must
  // not open it again at once.
  bool JustClosed() const;
  HWND List() const { return FList; }
  const THashListModel& Model() const { return FModel; }

 private:
  LRESULT HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
  void Create(HWND AOwner);
  void FillRows();
  void ShowChecks();
  LRESULT OnNotify(NMHDR* AHeader);
  LRESULT CustomDraw(NMLVCUSTOMDRAW* ADraw);
  void StoreSize();

  HWND FOwner = nullptr, FList = nullptr;
  TGdiObject<HFONT> FFont, FBoldFont;
  int FDpi = 96;
  THashListModel FModel;
  TChangeCallback FCallback;
  bool FFilling = false;
  bool FInitForm = true;
  bool FRightToLeft = false;
  bool FHiding = false;
  std::function<void()> FHiddenCallback;
  DWORD FHiddenAt = 0;
};
