#pragma once
// verify --audit: the files under a list's folder that the list does not name. Each is
// reported NEW, or MOVED when it holds what a listed file that is missing held. Only
// when listed files are missing are the unlisted ones hashed, each once, a slice at a
// time, with the algorithms the missing files' digests have.

#include <string>
#include <unordered_set>
#include <vector>

#include "CliCalculation.h"
#include "CliOptions.h"
#include "CliProgress.h"
#include "uFileHashInfo.h"

struct TAuditMissing {
  std::string Name;  // as the list gives it
  INxDigestList Expected;
};

struct TAuditCounts {
  int New = 0, Moved = 0;
  bool Complete = true;  // false when a part of the folder or a file could not be read
};

// Walks AFolder (recursively), passing over the files AKnown holds (FileKey names), and
// prints "<name>: NEW" and "MOVED: <old> -> <new>" lines, names relative to AFolder.
// Missing files found moved are taken out of AMissing. The files are hashed on
// ACalculator (the command's) and count in AProgress.
TAuditCounts AuditFolder(const std::string& AFolder, const std::unordered_set<std::string>& AKnown,
                         std::vector<TAuditMissing>& AMissing, const TCliOptions& AOptions, TCliCalculator& ACalculator,
                         TCliProgress& AProgress);

