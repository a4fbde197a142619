/*
 * Looks up a file's VirusTotal report, or uploads the file, on a background task, and shows the
 * verdicts per antivirus engine. StartReport and StartUpload build request parameters for
 * StartRequest. StartRequest runs a TVTRequestWorker on a task whose messages come back through a
 * window dispatcher to TaskMessage, and whose end comes back to TaskTerminated. FVTRequestTask is
 * non-null exactly while a request runs, and most entry points check it. FUploading blocks every
 * way of closing, and FCancel makes the task's end close the dialog. OnInit must create the
 * dispatcher and monitor before any request starts, since StartRequest binds the task to
 * *FMonitor.
 */
#include "wndQueryVT.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "uSettingsStore.h"
#include "uShellLaunch.h"
#include "uWebSearch.h"
#include "uTranslation.h"
#include "uVTRequestWorker.h"
#include "uTextIds.h"
#include "uWin32Ui.h"
#include "wndVTUploadConsentForm.h"

using namespace QueryVTIds;

namespace {

constexpr std::uint32_t ErrorBarColor = 0xFFFF0000;
constexpr COLORREF CleanColour = RGB(0, 128, 0), DetectedColour = RGB(255, 0, 0);

// Fills the translated format string for AId with AArgs and converts the UTF-8 result for the
// window.
std::wstring Formatted(std::int32_t AId, const TNlsArgs& AArgs) {
  return Utf8ToWide(NlsManager().GetFormattedString(AId, AArgs));
}

void OpenInBrowser(HWND AWindow, const std::string& AUrl) { OpenWithShell(AWindow, AUrl); }


}  // namespace

// Returns false, opening nothing, when there is no file info or no digest can be derived from it.
// Otherwise it opens the latest-report page built from the lowercase hex digest.
bool ShowLatestReport(HWND AWindow, const TNxFileHashInfo* AFileInfo) {
  if (!AFileInfo) return false;
  const std::optional<TVTQueryDigest> digest = VTQueryDigest(*AFileInfo);
  if (!digest) return false;
  OpenInBrowser(AWindow, VTLatestReportUrl(digest->LowerHex));
  return true;
}

TQueryVirusTotalForm::TQueryVirusTotalForm(const TNxFileHashInfo* AStartWith)
    : TDialogBase(StrQueryServiceCaption, 440, 360), FStartWith(AStartWith) {}

TQueryVirusTotalForm::~TQueryVirusTotalForm() {
  // A request still running (the owner went away) is aborted and waited for here.
  if (FWorker) FWorker->Abort();
  FVTRequestTask.reset();
}

// The dispatcher and monitor come first, so the task callbacks are wired before any request. The
// starting file is taken last, once every control SetFileInfo and ShowPage touch exists.
// std::exchange clears FStartWith, so it is used only once.
void TQueryVirusTotalForm::OnInit() {
  SetWindowTextW(FWindow, Formatted(StrQueryServiceCaption, {std::string("VirusTotal")}).c_str());
  FDispatcher = std::make_unique<TNxWindowDispatcher>();
  FMonitor = std::make_unique<TNxTaskMonitor>(*FDispatcher);
  FMonitor->OnTaskMessage = [this](TNxTaskControl&, TNxTaskMessage& AMessage) { TaskMessage(AMessage); };
  FMonitor->OnTaskTerminated = [this](TNxTaskControl&) { TaskTerminated(); };
  // An unread cancel or an undelivered result is freed with its message.
  FMonitor->OnTaskUndeliveredMessage = [](TNxTaskControl&, TNxTaskMessage&) {};

  FFileLabel = Control(WC_STATICW, IdFileLabel, SS_LEFT | SS_NOPREFIX, UiText(StrFileNameLabel));
  FFileName = Control(WC_STATICW, IdFileName, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS);
  FProgressText = Control(WC_STATICW, IdProgressText, SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE);
  FRing = std::make_unique<TNxCircularProgressControl>(FWindow, S(13), S(40), S(25));
  // Until a request starts, the ring is drawn full and still.
  FRing->Change([](TNxCircularProgress& ARing) {
    ARing.SetProgress(100);
    ARing.SetState(cpsNormal);
  });
  FResults = Control(WC_LISTVIEWW, IdResults, LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, {}, WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(FResults, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
  const std::wstring antivirus = UiText(StrAntivirus), result = UiText(StrResult);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = S(150);
  column.pszText = const_cast<wchar_t*>(antivirus.c_str());
  ListView_InsertColumn(FResults, 0, &column);
  column.cx = S(250);
  column.pszText = const_cast<wchar_t*>(result.c_str());
  ListView_InsertColumn(FResults, 1, &column);
  // The href text is not read. Any click or Enter on this control arrives as NM_CLICK or NM_RETURN
  // from IdFullReport and goes to FullReport.
  const std::wstring link = L"<a href=\"actionViewFullReport\">" + UiText(StrViewFullReport) + L"</a>";
  FLink = Control(WC_LINK, IdFullReport, WS_TABSTOP, link);
  FReportDateLabel = Control(WC_STATICW, IdReportDate, SS_RIGHT | SS_NOPREFIX | SS_ENDELLIPSIS);
  FStatus = Control(WC_STATICW, IdStatus, SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE);
  FRetry = Control(WC_BUTTONW, IdRetry, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrRetry));
  FClose = Control(WC_BUTTONW, IdClose, BS_DEFPUSHBUTTON | WS_TABSTOP, UiText(StrClose));
  ShowWindow(FRetry, SW_HIDE);
  // The dialog opens on the progress page with Retry hidden.
  ShowPage(false);
  SetFocus(FClose);
  if (const TNxFileHashInfo* start = std::exchange(FStartWith, nullptr)) SetFileInfo(start);
}

void TQueryVirusTotalForm::OnLayout(int AWidth, int AHeight) {
  const int gap = S(8), row = S(17);
  // The label's text is measured in the dialog font, so the file name starts just after the label
  // in any language.
  const int labelWidth = [&] {
    const HDC dc = GetDC(FFileLabel);
    const HGDIOBJ old = SelectObject(dc, FFont.get());
    const std::wstring text = WindowText(FFileLabel);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(FFileLabel, dc);
    return size.cx;
  }();
  MoveWindow(FFileLabel, gap, gap + S(2), labelWidth, row, TRUE);
  MoveWindow(FFileName, gap + labelWidth + S(4), gap + S(2), AWidth - 2 * gap - labelWidth - S(4), row, TRUE);
  const int pageTop = S(28), buttons = AHeight - gap - S(25);
  MoveWindow(FRing->Handle(), S(13), pageTop + S(12), S(25), S(25), TRUE);
  MoveWindow(FProgressText, S(13) + S(25) + gap, pageTop + S(12), AWidth - S(13) - S(25) - 2 * gap, S(25), TRUE);
  // The link row sits one row plus a gap above the buttons, and the results list ends a little
  // above it.
  const int linkTop = buttons - gap - row;
  MoveWindow(FResults, gap, pageTop, AWidth - 2 * gap, linkTop - S(4) - pageTop, TRUE);
  // The date needs the room more than the link does.
  const int linkWidth = std::min(S(130), (AWidth - 2 * gap) / 3);
  MoveWindow(FLink, gap, linkTop, linkWidth, row, TRUE);
  MoveWindow(FReportDateLabel, gap + linkWidth, linkTop, AWidth - 2 * gap - linkWidth, row, TRUE);
  const int button = S(88);
  MoveWindow(FClose, AWidth - gap - button, buttons, button, S(25), TRUE);
  MoveWindow(FRetry, AWidth - 2 * (gap + button), buttons, button, S(25), TRUE);
  // The status text ends two gaps to the left of Retry, which sits left of Close.
  MoveWindow(FStatus, gap, buttons, AWidth - 3 * gap - 2 * (button + gap), S(25), TRUE);
  // This runs after FResults was moved, because the second column's width comes from the list's
  // new client width.
  FitResultColumn();
  FRing->Refresh();
}

void TQueryVirusTotalForm::FitResultColumn() {
  RECT client{};
  GetClientRect(FResults, &client);
  // The client area already leaves out a visible scroll bar; room is kept for one anyway
  // so that a growing list does not bring a horizontal one.
  const int width = client.right - ListView_GetColumnWidth(FResults, 0) - GetSystemMetrics(SM_CXVSCROLL) - S(4);
  // Width is the list's client width minus column 0, a scroll bar and a small margin. The width is
  // set only when it is positive and differs from the current one, so a too-narrow list keeps its
  // last width.
  if (width > 0 && width != ListView_GetColumnWidth(FResults, 1)) ListView_SetColumnWidth(FResults, 1, width);
}

bool TQueryVirusTotalForm::ResultsShown() const { return FResultsPage; }

// There are two pages in one area: results, link and date, or the ring with its progress text.
// FResultsPage records which one is shown.
void TQueryVirusTotalForm::ShowPage(bool AResults) {
  FResultsPage = AResults;
  for (HWND control : {FResults, FLink, FReportDateLabel}) ShowWindow(control, AResults ? SW_SHOW : SW_HIDE);
  for (HWND control : {FRing->Handle(), FProgressText}) ShowWindow(control, AResults ? SW_HIDE : SW_SHOW);
  FRing->Refresh();
}

// A null file only resets the page and hides Retry; FFileInfo keeps whatever it held.
void TQueryVirusTotalForm::SetFileInfo(const TNxFileHashInfo* AFileInfo) {
  ShowPage(false);
  ShowWindow(FRetry, SW_HIDE);
  if (!AFileInfo) return;
  FFileInfo = DetachedCopy(*AFileInfo);
  StartReport();
}

void TQueryVirusTotalForm::ResetResults() {
  // FFileInfo must be set here. The caption stands in when the file has no name.
  const std::string& path = FFileInfo->FileName().empty() ? FFileInfo->FileCaption() : FFileInfo->FileName();
  SetWindowTextW(FFileName, Utf8ToWide(VTUploadFileName(path)).c_str());
  // Clearing the permalink makes FullReport fall back to ShowLatestReport until a new result
  // arrives.
  FPermalink.clear();
  FReportDate.clear();
  FDicVirusTotal.clear();
  ListView_DeleteAllItems(FResults);
}

void TQueryVirusTotalForm::StartReport() {
  // While a request runs, a second one is not started.
  if (!FFileInfo || FVTRequestTask) return;
  ResetResults();
  const std::string key = Settings()->VirusTotalApiKey();
  const std::optional<TVTQueryDigest> digest = VTQueryDigest(*FFileInfo);
  // With no key or no digest, no request is made. The dialog stays on the progress page with the
  // file name shown and the results cleared.
  if (key.empty() || !digest) return;
  TVTRequestParams params;
  params.Type = VTRequestReport;
  params.Key = key;
  params.Digest = digest->UpperHex;
  params.UseHttps = Settings()->VirusTotalUseHttps();
  StartRequest(std::move(params));
}

void TQueryVirusTotalForm::StartUpload() {
  // Unlike StartReport, the results are not reset here, and an empty key still starts the request.
  if (!FFileInfo || FVTRequestTask) return;
  TVTRequestParams params;
  params.Type = VTRequestUpload;
  params.Key = Settings()->VirusTotalApiKey();
  params.File = FFileInfo->FileName();
  params.UseHttps = Settings()->VirusTotalUseHttps();
  StartRequest(std::move(params));
}

void TQueryVirusTotalForm::StartRequest(TVTRequestParams AParams) {
  FCancel = false;
  // The worker is shared between the form and the task's lambda. The form can abort it, and the
  // task keeps it alive for as long as it runs.
  FWorker = std::make_shared<TVTRequestWorker>(std::move(AParams));
  FVTRequestTask = std::make_unique<TNxTaskControl>(
      VTRequestTaskName, [worker = FWorker](TNxTaskContext& ATask) { worker->Execute(ATask); });
  // The task is bound to the monitor before it runs, so its messages go through the window
  // dispatcher.
  FVTRequestTask->MonitorWith(*FMonitor);
  // If the task cannot start, both handles are dropped so that FVTRequestTask means "running"
  // again. The failure is then shown as a NoRequest reaction with the error colour and its button.
  if (!FVTRequestTask->Run()) {
    FVTRequestTask.reset();
    FWorker.reset();
    const TVTReaction reaction = VTReaction(VTMsg::NoRequest, false);
    ShowProgressText(reaction.TextId, "VirusTotal");
    FRing->Change([](TNxCircularProgress& ARing) { ARing.SetBarColor(ErrorBarColor); });
    ShowButton(reaction.Button);
    return;
  }
  FRing->Change([](TNxCircularProgress& ARing) {
    ARing.SetState(cpsMarquee);
    ARing.SetBarColor(TNxCircularProgress::DefaultBarColor);
  });
}

void TQueryVirusTotalForm::Cancel() {
  // FCancel makes repeated calls send only one cancel message.
  if (!FVTRequestTask || FCancel) return;
  FCancel = true;
  FVTRequestTask->TrySend({VTMsg::Cancel, {}});
  FWorker->Abort();
  // The dialog stays open until TaskTerminated sees FCancel and closes it.
  ShowProgressText(StrCanceling);
}

// While a request runs the dialog stays: a report is canceled (the dialog closes when the
// task has ended), an upload cannot be left.
void TQueryVirusTotalForm::OnCancel() {
  if (!FVTRequestTask) {
    Close(IDCANCEL);
    return;
  }
  if (!FUploading) Cancel();
}

void TQueryVirusTotalForm::OnDestroy() {
  // Only the worker is aborted here; the task object is released by the destructor.
  if (FWorker) FWorker->Abort();
}

void TQueryVirusTotalForm::ShowProgressText(std::int32_t ATextId, const std::string& AArg) {
  // Text without an argument is shown plain. StrCouldNotConnect is always formatted, because its
  // text takes the service name.
  const std::wstring text = AArg.empty() && ATextId != StrCouldNotConnect ? UiText(ATextId)
                                                                           : Formatted(ATextId, {AArg});
  SetWindowTextW(FProgressText, text.c_str());
}

void TQueryVirusTotalForm::ShowButton(TVTButton AButton) {
  // vbNone leaves Retry as it was, shown or hidden.
  if (AButton == TVTButton::vbNone) return;
  const bool upload = AButton == TVTButton::vbUpload;
  SetWindowTextW(FRetry, UiText(upload ? StrUpload : StrRetry).c_str());
  // A user data value of 1 marks the button as Upload; OnCommand reads it on a click.
  SetWindowLongPtrW(FRetry, GWLP_USERDATA, upload ? 1 : 0);
  ShowWindow(FRetry, SW_SHOW);
}

void TQueryVirusTotalForm::SetCloseEnabled(bool AEnabled) {
  EnableWindow(FClose, AEnabled);
  // Both the Close button and the window menu's close item are disabled. WM_SYSCOMMAND is also
  // blocked while uploading.
  EnableMenuItem(GetSystemMenu(FWindow, FALSE), SC_CLOSE, MF_BYCOMMAND | (AEnabled ? MF_ENABLED : MF_GRAYED));
}

void TQueryVirusTotalForm::TaskMessage(TNxTaskMessage& AMessage) {
  // The ids are checked in order: upload start, upload progress, report, scan queued. Any other id
  // goes through VTReaction.
  const std::uint16_t id = AMessage.MsgID;
  if (id == VTMsg::UploadBegins) {
    FUploading = true;
    ShowProgressText(StrUploading, "0");
    FRing->Change([](TNxCircularProgress& ARing) {
      ARing.SetState(cpsNormal);
      ARing.SetBarColor(TNxCircularProgress::DefaultBarColor);
      ARing.SetProgress(0);
    });
    SetCloseEnabled(false);
    return;
  }
  if (id == VTMsg::UploadProgress) {
    const auto* percent = std::get_if<std::int64_t>(&AMessage.Value);
    if (!percent) return;
    // The text shows the ring's progress after the change, not the raw value that was sent.
    FRing->Change([&](TNxCircularProgress& ARing) { ARing.SetProgress(static_cast<int>(*percent)); });
    ShowProgressText(StrUploading, std::to_string(FRing->Ring().Progress()));
    return;
  }
  if (id == VTMsg::Report) {
    auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&AMessage.Value);
    // A report that is missing or not a TVTRequestResult is ignored.
    if (auto* result = owned ? dynamic_cast<TVTRequestResult*>(owned->get()) : nullptr) ShowResult(*result);
    return;
  }
  if (id == VTMsg::ScanQueued) {
    FUploading = false;
    SetCloseEnabled(true);
    ShowProgressText(StrUploadComplete);
    FRing->Change([](TNxCircularProgress& ARing) { ARing.SetProgress(ARing.Max()); });
    const auto* link = std::get_if<std::string>(&AMessage.Value);
    // The link came from the network, so it opens only when it points to the service itself. The
    // dialog closes either way.
    if (link && IsVirusTotalLink(*link)) OpenInBrowser(FWindow, *link);
    Close(IDOK);
    return;
  }
  // Upload is offered only when there is a file and VTUploadAllowed accepts it. Unknown ids change
  // nothing.
  const TVTReaction reaction = VTReaction(id, FFileInfo && VTUploadAllowed(*FFileInfo));
  if (!reaction.Known) return;
  ShowProgressText(reaction.TextId, reaction.TextId == StrCouldNotConnect ? "VirusTotal" : "");
  // This relies on the message ids that end a request being numbered from Canceled upward.
  const bool endsRequest = id >= VTMsg::Canceled;
  if (reaction.Colour == TVTColour::vcError)
    FRing->Change([](TNxCircularProgress& ARing) {
      ARing.SetBarColor(ErrorBarColor);
      ARing.SetState(cpsNormal);
    });
  else if (endsRequest)
    FRing->Change([](TNxCircularProgress& ARing) { ARing.SetState(cpsNormal); });
  ShowButton(reaction.Button);
}

// List row i shows FDicVirusTotal[i]. Custom draw, copy and the context menu rely on this to index
// the dictionary by row.
void TQueryVirusTotalForm::ShowResult(TVTRequestResult& AResult) {
  ShowWindow(FRetry, SW_HIDE);
  FPermalink = AResult.FPermalink;
  FReportDate = AResult.FReportDate;
  const std::int32_t detected = AResult.FPosCount;
  FDicVirusTotal = AResult.ExtractVTDictionary();
  const TVTStatus status = VTStatus(detected, FDicVirusTotal.size());
  // FStatusClean picks the status text's colour in WM_CTLCOLORSTATIC. The InvalidateRect at the
  // end repaints it in the new colour.
  FStatusClean = status.Clean;
  SetWindowTextW(FStatus, Formatted(StrResults, {status.Detected, status.Total, status.Percent}).c_str());
  SendMessageW(FResults, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(FResults);
  int index = 0;
  for (const TAVInfo& info : FDicVirusTotal) {
    std::wstring name = Utf8ToWide(info.FAV), verdict = Utf8ToWide(VTResultText(info));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = name.data();
    ListView_InsertItem(FResults, &item);
    ListView_SetItemText(FResults, index, 1, verdict.data());
    ++index;
  }
  SendMessageW(FResults, WM_SETREDRAW, TRUE, 0);
  SetWindowTextW(FReportDateLabel, Formatted(StrReportDate, {FReportDate}).c_str());
  ShowPage(true);
  FitResultColumn();
  FRing->Change([](TNxCircularProgress& ARing) { ARing.SetState(cpsNormal); });
  InvalidateRect(FStatus, nullptr, TRUE);
}

// All request state is cleared and Close is enabled again. The dialog closes only when the end
// follows a cancel and the window still exists.
void TQueryVirusTotalForm::TaskTerminated() {
  // The end arrives once per task; a second report (none is expected) finds no task.
  if (!FVTRequestTask) return;
  FVTRequestTask.reset();
  FWorker.reset();
  FUploading = false;
  FRing->Change([](TNxCircularProgress& ARing) { ARing.SetState(cpsNormal); });
  SetCloseEnabled(true);
  if (FCancel && FWindow) Close(IDCANCEL);
}

void TQueryVirusTotalForm::FullReport() {
  if (!FPermalink.empty()) {
    // The link came from the network: only the service's own pages open.
    if (IsVirusTotalLink(FPermalink)) OpenInBrowser(FWindow, FPermalink);
  } else {
    // With no permalink from a result, the latest report is opened from the file's digest. With no
    // file or digest, nothing opens.
    ShowLatestReport(FWindow, FFileInfo.get());
  }
}

// Selected rows are collected in list order. Indexes past the dictionary are skipped.
std::string TQueryVirusTotalForm::SelectionText() const {
  std::vector<const TAVInfo*> rows;
  for (int i = ListView_GetNextItem(FResults, -1, LVNI_SELECTED); i >= 0;
       i = ListView_GetNextItem(FResults, i, LVNI_SELECTED))
    if (i < static_cast<int>(FDicVirusTotal.size())) rows.push_back(&FDicVirusTotal[static_cast<std::size_t>(i)]);
  return VTCopyText(rows);
}

void TQueryVirusTotalForm::CopySelection() {
  const std::string text = SelectionText();
  if (text.empty() || !OpenClipboard(FWindow)) return;
  EmptyClipboard();
  const std::wstring wide = Utf8ToWide(text);
  // The size counts the terminating null: "ab" takes 3 × sizeof(wchar_t) bytes.
  const SIZE_T bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds, the clipboard owns the memory. It is freed here only when
    // that call fails.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

// The commands come back through WM_COMMAND to FWindow and are handled in OnCommand. Search Online
// is offered only when the focused row has a verdict.
void TQueryVirusTotalForm::ResultsMenu(int AX, int AY) {
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, IdCopy, UiText(StrCopy).c_str());
  AppendMenuW(menu, MF_STRING, IdSelectAll, UiText(StrSelectAll).c_str());
  const int focused = ListView_GetNextItem(FResults, -1, LVNI_FOCUSED);
  if (focused >= 0 && focused < static_cast<int>(FDicVirusTotal.size()) &&
      !FDicVirusTotal[static_cast<std::size_t>(focused)].FAVResult.empty()) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IdSearchOnline, UiText(StrSearchOnline).c_str());
  }
  // For the keyboard, the menu opens under the focused row, or under row 0 when no row is focused.
  if (AX == -1 && AY == -1) {  // the keyboard's menu key: under the focused row
    RECT row{};
    ListView_GetItemRect(FResults, focused < 0 ? 0 : focused, &row, LVIR_LABEL);
    POINT point{row.left, row.bottom};
    ClientToScreen(FResults, &point);
    AX = point.x;
    AY = point.y;
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, AX, AY, 0, FWindow, nullptr);
  DestroyMenu(menu);
}

void TQueryVirusTotalForm::OnCommand(int AId, int, HWND) {
  switch (AId) {
    case IdClose:
      // Close acts like Esc: it closes when idle, cancels a report, and does nothing during an
      // upload.
      if (!FVTRequestTask)
        Close(IDCANCEL);
      else if (!FUploading)
        Cancel();
      break;
    case IdRetry:
      // Retry is ignored while a request runs.
      if (FVTRequestTask) break;
      if (GetWindowLongPtrW(FRetry, GWLP_USERDATA) == 1) {
        // Asked first; a no leaves the dialog as it was, the file unsent.
        if (!ConfirmVirusTotalUpload(FWindow)) break;
        ShowWindow(FRetry, SW_HIDE);
        StartUpload();
      } else {
        // A retry reruns the report request.
        ShowWindow(FRetry, SW_HIDE);
        StartReport();
      }
      break;
    case IdCopy: CopySelection(); break;
    case IdSelectAll: ListView_SetItemState(FResults, -1, LVIS_SELECTED, LVIS_SELECTED); break;
    case IdSearchOnline: {
      const int focused = ListView_GetNextItem(FResults, -1, LVNI_FOCUSED);
      if (focused >= 0 && focused < static_cast<int>(FDicVirusTotal.size()))
        SearchOnline(FDicVirusTotal[static_cast<std::size_t>(focused)].FAVResult);
      break;
    }
    default: break;
  }
}

bool TQueryVirusTotalForm::OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
  switch (AMsg) {
    case WM_CTLCOLORSTATIC:
      // Only the status text is recoloured: green when clean, red when engines detected the file.
      if (reinterpret_cast<HWND>(ALParam) == FStatus) {
        const HDC dc = reinterpret_cast<HDC>(AWParam);
        SetTextColor(dc, FStatusClean ? CleanColour : DetectedColour);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        AResult = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
      }
      return false;
    case WM_CONTEXTMENU:
      // Right-clicks elsewhere get the default handling.
      if (reinterpret_cast<HWND>(AWParam) != FResults) return false;
      ResultsMenu(GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam));
      AResult = 0;
      return true;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(ALParam);
      if (header->idFrom == IdFullReport && (header->code == NM_CLICK || header->code == NM_RETURN)) {
        FullReport();
        AResult = 0;
        return true;
      }
      if (header->idFrom == IdResults && header->code == NM_CUSTOMDRAW) {
        // Rows with a verdict in red.
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
        // Asking for item-level notifications in the prepaint stage is what makes the per-row
        // colouring possible.
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
          AResult = CDRF_NOTIFYITEMDRAW;
        } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
          const auto row = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
          if (row < FDicVirusTotal.size() && !FDicVirusTotal[row].FAVResult.empty()) draw->clrText = DetectedColour;
          AResult = CDRF_DODEFAULT;
        } else {
          AResult = CDRF_DODEFAULT;
        }
        return true;
      }
      // Only the first column's width moves the second; its own changes would loop.
      if (header->hwndFrom == ListView_GetHeader(FResults) &&
          (header->code == HDN_ENDTRACKW || header->code == HDN_ITEMCHANGEDW) &&
          reinterpret_cast<const NMHEADERW*>(header)->iItem == 0) {
        // Posting defers the fit until the header has applied the new width, so FitResultColumn
        // reads the new width of column 0.
        PostMessageW(FWindow, WM_APP + 1, 0, 0);  // after the header has taken its new width
        return false;
      }
      return false;
    }
    case WM_APP + 1:
      FitResultColumn();
      AResult = 0;
      return true;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before comparing with SC_CLOSE. During an
      // upload, a close from the window menu or Alt+F4 is swallowed.
      if ((AWParam & 0xFFF0) == SC_CLOSE && FUploading) {
        AResult = 0;
        return true;
      }
      return false;
    default: return false;
  }
}

// The form lives on the stack. When ShowModal returns, its destructor aborts a request that may
// still be running.
void ShowQueryVirusTotalForm(HWND AOwner, const TNxFileHashInfo* AFileInfo) {
  TQueryVirusTotalForm form(AFileInfo);
  form.ShowModal(AOwner);
}
