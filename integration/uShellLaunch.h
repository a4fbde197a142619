#pragma once
// Starting programs through the shell and waiting for them: the program itself
// (elevated, with setup switches) and the 64-bit registration helper. The caller's
// thread is blocked until the started program ends.

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <string>

inline constexpr char HelperProgramName[] = "QuorvexAide64.exe";

// Starts AFile with the verb ("open", "runas") and waits for it without time limit.
// True with the program's exit code; otherwise false with the shell's error number
// (the instance value, such as the one for a refused elevation) in AExitCode.
// AParams and ADirectory are passed only when not empty.
bool ShellExecuteAndWait(HWND AWindow, const std::string& AVerb, const std::string& AFile, std::uint32_t& AExitCode,
                         int AShow = SW_SHOWNORMAL, const std::string& ADirectory = "",
                         const std::string& AParams = "");

// Opens AAddress (a web page) with the shell's "open" verb in a normal window, without
// waiting; true when the shell took it.
bool OpenWithShell(HWND AWindow, const std::string& AAddress);

// The program itself, hidden or in a normal window, elevated or not; the exit code is
// not kept.
bool RunSelf(HWND AWindow, const std::string& AParams, const std::string& ADirectory, bool AHidden, bool AElevate);

// The helper's expected place: beside the program.
std::string HelperProgramPath();
// False without starting anything when the helper is missing; otherwise the helper
// runs in its own folder and the result is that of ShellExecuteAndWait.
bool RunHelper(const std::string& AParams, std::uint32_t& AExitCode, HWND AWindow, bool AElevate);
// The helper with "/SETUP /REGISTERSHELLCTX" or "/SETUP /UNREGISTERSHELLCTX", and
// " /USER" for the current user only.
bool RegisterShellContextMenu64(std::uint32_t& AExitCode, bool APerUser, HWND AWindow, bool AElevate);
bool UnregisterShellContextMenu64(std::uint32_t& AExitCode, bool APerUser, HWND AWindow, bool AElevate);

// The shell call behind every launch. Tests put their own in place, for instance to
// refuse an elevation, which Wine never does; an empty function restores ShellExecuteExW.
// Returns the one it replaced.
using TShellExecuteExFunc = std::function<BOOL(SHELLEXECUTEINFOW&)>;
TShellExecuteExFunc SetShellExecuteExFunc(TShellExecuteExFunc AFunc);
