#pragma once
// What verify says of each file on standard output: sha256sum -c's line ("<name>: OK"),
// or with --json the file's object with its "state". --status, --quiet and
// --ignore-missing leave out what they leave out, in both forms.

#include <string>

#include "CliOptions.h"
#include "uFileHashInfo.h"

enum class TCliVerdict : std::uint8_t { Ok, Failed, Missing, Unreadable, New };

// AInfo may be null for a file the run no longer holds (a missing one an audit reports).
void ReportVerdict(const std::string& AName, const TNxFileHashInfo* AInfo, TCliVerdict AVerdict,
                   const TCliOptions& AOptions);
// "MOVED: <old> -> <new>", or the new file's object with "state": "MOVED" and "from".
void ReportMoved(const std::string& AOld, const TNxFileHashInfo& ANew, const TCliOptions& AOptions);
