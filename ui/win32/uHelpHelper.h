#pragma once
// The bridge from the windows' help requests (F1, Help > Help, WinHelp-style commands)
// to the compiled help file, shown by HTML Help. One THelpHelper per process holds the
// file and the help window HTML Help last returned; a new file (a language with its own
// help) closes the open help first. HTML Help's windows must be closed before the main
// window goes (WM_DESTROY), not while the process tears down.

#include <windows.h>

#include <functional>
#include <string>

class THelpHelper {
 public:
  THelpHelper() = default;
  ~THelpHelper();
  THelpHelper(const THelpHelper&) = delete;
  THelpHelper& operator=(const THelpHelper&) = delete;

  // The same file in other letter case changes nothing, so open help stays open.
  void SetHelpFile(const std::string& AHelpFile);
  const std::string& HelpFile() const { return FHelpFile; }
  // A WinHelp command with its data, as HTML Help understands it; see MapHelpRequest.
  // Nothing is called when the help file does not exist. Always handled (true).
  bool HelpCommand(HWND AOwner, UINT ACommand, DWORD_PTR AData);
  // HH_CLOSE_ALL when a help window was opened; FHandle is 0 afterwards.
  void CloseHelp();
  HWND Handle() const { return FHandle; }

 private:
  HWND FHandle = nullptr;
  std::string FHelpFile;
};

// What one request becomes: HELP_CONTEXT and HELP_CONTEXTPOPUP the context number
// (HH_HELP_CONTEXT), HELP_QUIT closing every help window, HELP_INDEX the contents,
// HELP_KEY the index at the keyword AData points to; anything else shows the topic whose
// name AData points to (a NUL-terminated UTF-16 text), inside the file: "file::topic".
struct THtmlHelpRequest {
  std::wstring File;
  UINT Command = 0;
  DWORD_PTR Data = 0;
};
THtmlHelpRequest MapHelpRequest(const std::wstring& AHelpFile, UINT ACommand, DWORD_PTR AData);

// The process's single helper, made on first use.
THelpHelper& HelpHelper();

// What the windows call.
void SetHelpFile(const std::string& AHelpFile);
std::string HelpFile();
// The help file is set and is there (a window offers help only then).
bool HelpFileExists();
bool HelpRequest(HWND AOwner, UINT ACommand, DWORD_PTR AData);
// Opens ATopic of the help file, such as HelpIndexTopic ("/html/index.html").
bool HelpJump(HWND AOwner, const std::string& ATopic);
void CloseHelp();
// The help of the selected language, or the one beside the program (ChooseHelpFile);
// called whenever the language is applied.
void SetHelpFileForLanguage();

// Tests: replaces HtmlHelpW (loaded from the system's hhctrl.ocx on first use) with
// AHtmlHelp; an empty function restores it. Returns the previous one.
using THtmlHelpFunc = std::function<HWND(HWND AOwner, const wchar_t* AFile, UINT ACommand, DWORD_PTR AData)>;
THtmlHelpFunc SetHtmlHelpFunc(THtmlHelpFunc AHtmlHelp);
