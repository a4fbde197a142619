#include <cstdio>

#include "CliCalculation.h"
#include "CliCommands.h"
#include "CliFolders.h"
#include "CliListReading.h"
#include "CliNames.h"
#include "CliPlatform.h"
#include "uChecksumFiles.h"
#include "uCommonUtils.h"

namespace {

struct TVerifyCounts {
  int Ok = 0, Failed = 0, Missing = 0, Unreadable = 0;
};

const char* ListProblem(TChecksumFileResult AResult) {
  switch (AResult) {
    case csfrFileNotFound: return "not found";
    case csfrUnrecognizedFormat: return "unrecognised format";
    case csfrFileEmpty:
    case csfrBadParameters: return "empty: no usable entry";
    case csfrAccessDenied: return "access denied";
    case csfrInternalError: return "internal error";
    case csfrNameNotWritable: break;  // a result of writing only
    case csfrOK: break;
  }
  return nullptr;
}

// Loads one list into AQueue and reports its improperly formatted lines; false (after
// saying why) when it cannot be read. AImproper counts the lines skipped.
bool LoadList(const std::string& AList, const TCliOptions& AOptions, TNxFileHashList& AQueue, int& AImproper) {
  std::string error;
  const TCliListRead read = ReadCliList(AList, AOptions, AQueue, error);
  AImproper = static_cast<int>(read.ImproperLines.size());
  if (!AOptions.Status) {
    if (AOptions.Warn)
      for (int line : read.ImproperLines) CliError(AList + ": " + std::to_string(line) + ": improperly formatted checksum line");
    if (read.Result == csfrOK && AImproper > 0)
      CliError(AList + ": WARNING: " + std::to_string(AImproper) +
               (AImproper == 1 ? " line is improperly formatted" : " lines are improperly formatted"));
  }
  if (read.Result == csfrOK) return true;
  if (!error.empty())
    CliError(error);
  else
    CliError(AList + ": " + (AImproper > 0 ? "no properly formatted checksum lines found" : ListProblem(read.Result)));
  return false;
}

}  // namespace

int RunVerifyCommand(const TCliOptions& AOptions) {
  TVerifyCounts counts;
  bool listFailed = false, improper = false, nothingVerified = false;
  for (const std::string& list : AOptions.Operands) {
    TNxFileHashList queue;
    int improperLines = 0;
    if (!LoadList(list, AOptions, queue, improperLines)) {
      listFailed = true;
      continue;
    }
    improper = improper || improperLines > 0;
    const int verifiedBefore = counts.Ok + counts.Failed + counts.Unreadable;
    TCliCalculation(queue, {}, StandardErrorIsTerminal() && !AOptions.Status).Run([&](TNxFileHashInfo& AInfo) {
      const char* verdict;
      if (AInfo.Status() == fhsErrorFileNotExist) {
        verdict = "MISSING";
        ++counts.Missing;
      } else if (AInfo.Status() != fhsComplete) {
        verdict = "UNREADABLE";
        ++counts.Unreadable;
      } else if (AInfo.GetDigestsMatchStatus() == fdmAllMatch) {
        verdict = "OK";
        ++counts.Ok;
      } else {
        verdict = "FAILED";
        ++counts.Failed;
      }
      const bool ok = verdict[0] == 'O';
      const bool missing = verdict[0] == 'M';
      if (!AOptions.Status && !(ok && AOptions.Quiet) && !(missing && AOptions.IgnoreMissing)) {
        bool escaped;
        const std::string name = PrintedName(AInfo.FileCaption(), escaped);
        std::printf("%s%s: %s\n", escaped ? "\\" : "", name.c_str(), verdict);
      }
    });
    // Every file missing must not pass for a clean verification.
    if (AOptions.IgnoreMissing && counts.Ok + counts.Failed + counts.Unreadable == verifiedBefore) {
      nothingVerified = true;
      if (!AOptions.Status) CliError(list + ": no file was verified");
    }
  }
  if (!AOptions.Status) {
    std::fflush(stdout);
    std::fprintf(stderr, "%d OK, %d FAILED, %d MISSING, %d UNREADABLE\n", counts.Ok, counts.Failed, counts.Missing,
                 counts.Unreadable);
  }
  if (listFailed) return 2;
  const bool bad = counts.Failed > 0 || counts.Unreadable > 0 || (counts.Missing > 0 && !AOptions.IgnoreMissing) ||
                   nothingVerified || (improper && AOptions.Strict);
  return bad ? 1 : 0;
}
