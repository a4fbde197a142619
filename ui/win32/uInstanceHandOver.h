#pragma once
// Single-window mode between instances: a second start hands its command line to the
// main window that runs already, by WM_COPYDATA, and ends.

#include <windows.h>

#include <string>

// The window class both sides look for.
inline constexpr wchar_t MainFormClassName[] = L"TQuorvexMainForm";

// Sends this process's command line (relative paths made absolute against this
// process's working folder first) to a running main window. False when single-window
// mode is off, no main window runs, or it did not take the text in time: the caller then
// opens its own window, so that no file is lost.
bool HandOverToRunningInstance();

// The receiving side of WM_COPYDATA: the text handed over, copied out of the message;
// false for a record that is malformed or empty (it is refused, and nothing is done).
bool ReceiveHandOver(const COPYDATASTRUCT* AData, std::string& ACmdLine);
