#pragma once
// The troubleshooting window: a plain-text report about the system, the program and the
// extension files beside it, made once when the window opens, and Copy.

#include <windows.h>

#include <string>
#include <vector>

#include "uTroubleshooting.h"

// What this process and system say now.
TTroubleshootingFacts GatherTroubleshootingFacts();
std::vector<std::string> BuildTroubleshootingReport();

void ShowTroubleshootingForm(HWND AOwner);
// Without a modal loop, for tests; Esc destroys it.
HWND CreateTroubleshootingForm(HWND AOwner);

namespace TroubleshootingFormIds {
enum : int { IdReport = 100, IdCopy = 101 };
}
