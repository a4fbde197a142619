/*
 * Routes help requests to HTML Help. HtmlHelpW is looked up once in the system copy of hhctrl.ocx,
 * unless a test has installed its own function through SetHtmlHelpFunc. THelpHelper holds the help
 * file and the window handle from its latest call. HelpCommand checks that the file exists,
 * converts the WinHelp-style command with MapHelpRequest, then calls. The free functions all
 * forward to the single helper that HelpHelper creates.
 */
#include "uHelpHelper.h"

#include <htmlhelp.h>

#include <memory>

#include "uCommonUtils.h"
#include "uHelpFile.h"
#include "uTranslation.h"
#include "uWideText.h"

namespace {

using THtmlHelpW = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// Empty until SetHtmlHelpFunc installs a function; while it is empty, the system's HtmlHelpW is
// used.
THtmlHelpFunc& HtmlHelpFunc() {
  static THtmlHelpFunc func;
  return func;
}

// hhctrl.ocx by its full path in the system folder: the program folder (a portable copy
// on a stick) must not be able to supply a DLL of that name. mingw's import library for
// it is not there for every target, hence the run-time lookup.
THtmlHelpW SystemHtmlHelp() {
  // The lambda runs once. A failed lookup is kept as null and never retried, and the module is
  // never freed, so the pointer stays valid.
  static const THtmlHelpW function = []() -> THtmlHelpW {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A result of MAX_PATH or more is the size the path would need, so the path did not fit.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\hhctrl.ocx";
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) return nullptr;
    return reinterpret_cast<THtmlHelpW>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpW")));
  }();
  return function;
}

HWND CallHtmlHelp(HWND AOwner, const wchar_t* AFile, UINT ACommand, DWORD_PTR AData) {
  // An installed test function always takes precedence over the system's.
  if (HtmlHelpFunc()) return HtmlHelpFunc()(AOwner, AFile, ACommand, AData);
  const THtmlHelpW htmlHelp = SystemHtmlHelp();
  // With no HtmlHelpW nothing is shown, and the null handle means CloseHelp will later do nothing.
  return htmlHelp ? htmlHelp(AOwner, AFile, ACommand, AData) : nullptr;
}

bool IsExistingFile(const std::wstring& APath) {
  const DWORD attributes = GetFileAttributesW(APath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

THelpHelper::~THelpHelper() { CloseHelp(); }

void THelpHelper::SetHelpFile(const std::string& AHelpFile) {
  const std::wstring current = Utf8ToWide(FHelpFile), next = Utf8ToWide(AHelpFile);
  // The comparison ignores case, so "Help.chm" and "HELP.CHM" count as the same file and any open
  // help stays open.
  if (CompareStringOrdinal(current.c_str(), static_cast<int>(current.size()), next.c_str(),
                           static_cast<int>(next.size()), TRUE) == CSTR_EQUAL)
    return;
  // Help for the old file is closed before the name changes.
  CloseHelp();
  FHelpFile = AHelpFile;
}

bool THelpHelper::HelpCommand(HWND AOwner, UINT ACommand, DWORD_PTR AData) {
  const std::wstring file = Utf8ToWide(FHelpFile);
  // A missing file still reports the request as handled, so callers do no help handling of their
  // own.
  if (file.empty() || !IsExistingFile(file)) return true;
  const THtmlHelpRequest request = MapHelpRequest(file, ACommand, AData);
  // Each call overwrites FHandle with its result, even a null one.
  FHandle = CallHtmlHelp(AOwner, request.File.c_str(), request.Command, request.Data);
  return true;
}

void THelpHelper::CloseHelp() {
  if (!FHandle) return;
  // HH_CLOSE_ALL takes no owner or file.
  CallHtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
  FHandle = nullptr;
}

THtmlHelpRequest MapHelpRequest(const std::wstring& AHelpFile, UINT ACommand, DWORD_PTR AData) {
  switch (ACommand) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      return {AHelpFile, HH_HELP_CONTEXT, AData};
    case HELP_QUIT:
      return {AHelpFile, HH_CLOSE_ALL, 0};
    case HELP_INDEX:
      return {AHelpFile, HH_DISPLAY_TOC, 0};
    case HELP_KEY:
      return {AHelpFile, HH_DISPLAY_INDEX, AData};
    default: {
      // The default branch reads AData as a pointer to the topic's name; a null pointer yields
      // "file::" with an empty topic.
      const auto* topic = reinterpret_cast<const wchar_t*>(AData);
      return {AHelpFile + L"::" + (topic ? topic : L""), HH_DISPLAY_TOPIC, 0};
    }
  }
}

THelpHelper& HelpHelper() {
  // Static, so its destructor (and with it CloseHelp) runs during static destruction if nothing
  // closed help before.
  static const std::unique_ptr<THelpHelper> helper = std::make_unique<THelpHelper>();
  return *helper;
}

void SetHelpFile(const std::string& AHelpFile) { HelpHelper().SetHelpFile(AHelpFile); }

std::string HelpFile() { return HelpHelper().HelpFile(); }

bool HelpFileExists() {
  const std::string file = HelpFile();
  // Same test HelpCommand applies, so help is offered only when a request can reach HTML Help.
  return !file.empty() && IsExistingFile(Utf8ToWide(file));
}

bool HelpRequest(HWND AOwner, UINT ACommand, DWORD_PTR AData) { return HelpHelper().HelpCommand(AOwner, ACommand, AData); }

bool HelpJump(HWND AOwner, const std::string& ATopic) {
  const std::wstring topic = Utf8ToWide(ATopic);
  // HELP_COMMAND is none of the mapped commands: it carries the topic's name.
  return HelpRequest(AOwner, HELP_COMMAND, reinterpret_cast<DWORD_PTR>(topic.c_str()));
}

void CloseHelp() { HelpHelper().CloseHelp(); }

// Picks the help file for the current language and program folder; SetHelpFile leaves open help
// alone when the choice is unchanged.
void SetHelpFileForLanguage() { SetHelpFile(ChooseHelpFile(NlsManager(), ProgramFolder())); }

THtmlHelpFunc SetHtmlHelpFunc(THtmlHelpFunc AHtmlHelp) {
  // Moves the old function out first, then installs the new one, and hands the old one back for
  // restoring.
  THtmlHelpFunc previous = std::move(HtmlHelpFunc());
  HtmlHelpFunc() = std::move(AHtmlHelp);
  return previous;
}
