#pragma once
// What the window says about the parts of a command line it refused: one line a refusal,
// in the order they were met, shown together in one error box.

#include <string>
#include <vector>

#include "uCommandLinePlan.h"

class TNlsManager;

std::string CommandLineNoticesText(const std::vector<TCommandLineNotice>& ANotices, const TNlsManager& ATexts);
