#include <cstdio>

#include "CliCalculation.h"
#include "CliCommands.h"
#include "CliFolders.h"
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

// Loads one list into AQueue; false (after saying why) when it cannot be read.
bool LoadList(const std::string& AList, const TCliOptions& AOptions, TNxFileHashList& AQueue) {
  TChecksumFileResult result = csfrFileNotFound;
  if (FileExistsByName(AList) && !IsFolder(AList)) {
    const IChecksumFilePtr reader = DetectChecksumFileType(AList);
    result = reader ? LoadChecksumFile(AList, reader, &AQueue, AOptions.Base, nullptr, nullptr)
                    : csfrUnrecognizedFormat;
  }
  if (result == csfrOK) return true;
  CliError(AList + ": " + ListProblem(result));
  return false;
}

}  // namespace

int RunVerifyCommand(const TCliOptions& AOptions) {
  TVerifyCounts counts;
  bool listFailed = false;
  for (const std::string& list : AOptions.Operands) {
    TNxFileHashList queue;
    if (!LoadList(list, AOptions, queue)) {
      listFailed = true;
      continue;
    }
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
      if (!AOptions.Status && !(ok && AOptions.Quiet)) {
        std::printf("%s: %s\n", AInfo.FileCaption().c_str(), verdict);
        std::fflush(stdout);
      }
    });
  }
  if (!AOptions.Status) {
    std::fflush(stdout);
    std::fprintf(stderr, "%d OK, %d FAILED, %d MISSING, %d UNREADABLE\n", counts.Ok, counts.Failed, counts.Missing,
                 counts.Unreadable);
  }
  if (listFailed) return 2;
  const bool bad = counts.Failed > 0 || counts.Unreadable > 0 || (counts.Missing > 0 && !AOptions.IgnoreMissing);
  return bad ? 1 : 0;
}
