#pragma once
// The Win32 side of names: UTF-8 to UTF-16 at the API boundary, and the \\?\ form that
// lets ordinary drive and UNC paths go beyond MAX_PATH.

#include <string>

#include "uWideText.h"

// GetFullPathNameW of AName; empty when the system refuses the name.
std::wstring FullPathNameW(const std::wstring& AName);

// The name as the Win32 file API should receive it: drive paths become \\?\C:\...,
// UNC paths \\?\UNC\server\share\..., both normalised first (".", "..", "/") since the
// prefix turns normalisation off. Relative names are made absolute the same way.
// Names already in \\?\, \\.\ or \??\ form, and names the system maps to devices
// (NUL, CON), pass unchanged. Names longer than the system takes become empty.
std::wstring Win32LongPath(const std::string& AName);
