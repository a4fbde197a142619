#pragma once
// Searches a text with the default web browser: the browser's registered command with
// the text put in as one cleaned argument (BuildSearchOnlineCommand), started as a new
// process. Used for file names and digests of the queue and for verdicts received from
// the network, none of which may add switches to the browser's command line.

#include <functional>
#include <string>

// False when the text is blank, no browser is registered or the process did not start.
bool SearchOnline(const std::string& AText);

// Tests: replaces CreateProcessW with AStart, which gets the command line; an empty
// function restores it. Returns the previous one.
using TStartProcessFunc = std::function<bool(const std::wstring& ACommandLine)>;
TStartProcessFunc SetStartProcessFunc(TStartProcessFunc AStart);
