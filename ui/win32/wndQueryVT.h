#pragma once
// The VirusTotal dialog: the report for one queue item's digest, asked for on the
// "RequestVTReport" task (progress ring and step texts), then the engines with their
// verdicts, the detections in green or red, the report date and the full-report link;
// for a digest the service does not know, the upload of the file (asked first, unless the
// user said not to ask again), after which the scan's page opens in the browser and the dialog closes.
//
// While a request runs, Close cancels it (and the dialog closes once the task has
// ended); during an upload the dialog cannot be closed.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "NxLib.Task.h"
#include "NxLib.TaskWindowDispatcher.h"
#include "NxVisualLib.Progress.h"
#include "uDialogBase.h"
#include "uFileHashInfo.h"
#include "uVTRequestWorker.h"
#include "uVirusTotal.h"

namespace QueryVTIds {
enum : int {
  IdFileLabel = 101, IdFileName, IdProgressText, IdResults, IdFullReport, IdReportDate, IdStatus, IdRetry, IdClose,
  IdCopy, IdSelectAll, IdSearchOnline,
};
}

class TQueryVirusTotalForm final : public TDialogBase {
 public:
  // The key and the protocol come from the settings at each request. AStartWith, when
  // given, is the item SetFileInfo takes as soon as the window exists.
  explicit TQueryVirusTotalForm(const TNxFileHashInfo* AStartWith = nullptr);
  ~TQueryVirusTotalForm() override;

  // After Create or inside ShowModal's set-up: shows the item and asks for its report
  // (nothing without a key or a SHA-256, SHA-1 or MD5 digest). The item is copied.
  void SetFileInfo(const TNxFileHashInfo* AFileInfo);

  // For tests and the screenshot script.
  bool Running() const { return FVTRequestTask != nullptr; }
  bool Uploading() const { return FUploading; }
  const std::vector<TAVInfo>& Results() const { return FDicVirusTotal; }
  const std::string& Permalink() const { return FPermalink; }
  HWND Item(int AId) const { return GetDlgItem(FWindow, AId); }
  bool ResultsShown() const;
  bool StatusClean() const { return FStatusClean; }
  std::uint32_t RingColor() const { return FRing ? FRing->Ring().BarColor() : 0; }
  int RingProgress() const { return FRing ? FRing->Ring().Progress() : 0; }
  // The rows' clipboard text for the selection, as Copy puts it.
  std::string SelectionText() const;

 protected:
  void OnInit() override;
  void OnLayout(int AWidth, int AHeight) override;
  void OnCommand(int AId, int ACode, HWND AControl) override;
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  void StartReport();
  void StartUpload();
  void StartRequest(TVTRequestParams AParams);
  void Cancel();
  void ResetResults();
  void TaskMessage(TNxTaskMessage& AMessage);
  void TaskTerminated();
  void ShowResult(TVTRequestResult& AResult);
  void ShowProgressText(std::int32_t ATextId, const std::string& AArg = {});
  void ShowButton(TVTButton AButton);
  void ShowPage(bool AResults);
  void SetCloseEnabled(bool AEnabled);
  void FullReport();
  void ResultsMenu(int AX, int AY);
  void CopySelection();
  void FitResultColumn();

  const TNxFileHashInfo* FStartWith = nullptr;
  std::unique_ptr<TNxFileHashInfo> FFileInfo;
  std::unique_ptr<TNxWindowDispatcher> FDispatcher;
  std::unique_ptr<TNxTaskMonitor> FMonitor;
  std::shared_ptr<TVTRequestWorker> FWorker;
  std::unique_ptr<TNxTaskControl> FVTRequestTask;
  std::unique_ptr<TNxCircularProgressControl> FRing;
  bool FCancel = false, FUploading = false, FStatusClean = true, FResultsPage = false;
  std::string FPermalink, FReportDate;
  std::vector<TAVInfo> FDicVirusTotal;
  HWND FFileLabel = nullptr, FFileName = nullptr, FProgressText = nullptr, FResults = nullptr, FLink = nullptr,
       FReportDateLabel = nullptr, FStatus = nullptr, FRetry = nullptr, FClose = nullptr;
};

// The dialog over a queue item, shown modally.
void ShowQueryVirusTotalForm(HWND AOwner, const TNxFileHashInfo* AFileInfo);
// Opens the service's latest-report page for the item's digest in the browser; false
// without an item or a usable digest.
bool ShowLatestReport(HWND AWindow, const TNxFileHashInfo* AFileInfo);
