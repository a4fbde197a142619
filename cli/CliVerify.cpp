#include <cstdio>
#include <functional>
#include <unordered_set>

#include "CliAudit.h"
#include "CliCalculation.h"
#include "CliCommands.h"
#include "CliFolders.h"
#include "CliListReading.h"
#include "CliJson.h"
#include "CliReport.h"
#include "CliProgress.h"
#include "NxLib.PathNames.h"
#include "uChecksumFiles.h"
#include "uCommonUtils.h"

namespace {

struct TVerifyCounts {
  int Ok = 0, Failed = 0, Missing = 0, Unreadable = 0, New = 0, Moved = 0;
};

// The folder --audit looks through: --base, else the list's own.
std::string AuditedFolder(const std::string& AList, const TCliOptions& AOptions) {
  const std::string folder = AOptions.Base.empty() ? ExtractFilePath(ExpandPath(AList)) : ExpandPath(AOptions.Base);
  return folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\') ? folder.substr(0, folder.size() - 1)
                                                                              : folder;
}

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

enum class TListLoad : std::uint8_t { Loaded, NoChecksumLine, Unreadable };

// Reads one list into ASink and reports its improperly formatted lines as they are met
// (as coreutils does); says why when it cannot be read. A sum list of which no line is a
// checksum line fails the run as it does for coreutils, rather than counting as
// unreadable. AImproper counts the lines skipped.
TListLoad LoadList(const std::string& AList, const TCliOptions& AOptions, TCliListSink ASink, int& AImproper) {
  std::string error;
  if (!AOptions.Status && AOptions.Warn)
    ASink.Improper = [&](int ALine) {
      CliError(AList + ": " + std::to_string(ALine) + ": improperly formatted checksum line");
    };
  const TCliListRead read = ReadCliList(AList, AOptions, ASink, error);
  AImproper = read.ImproperLines;
  if (!AOptions.Status && read.Result == csfrOK && AImproper > 0)
    CliError(AList + ": WARNING: " + std::to_string(AImproper) +
             (AImproper == 1 ? " line is improperly formatted" : " lines are improperly formatted"));
  if (read.Result == csfrOK) return TListLoad::Loaded;
  const bool noChecksumLine = error.empty() && read.Kind == TCliListKind::Sum && AImproper > 0;
  if (!error.empty())
    CliError(error);
  else
    CliError(AList + ": " + (noChecksumLine ? "no properly formatted checksum lines found" : ListProblem(read.Result)));
  return noChecksumLine ? TListLoad::NoChecksumLine : TListLoad::Unreadable;
}

// Checks the records and hands each to ADone in the list's order, in as few queues as
// may be: a queue takes a file once, while a list may name one twice (and coreutils
// checks it twice). A record whose file is not there needs no calculation and no queue.
void CheckInQueues(TNxFileHashInfoList& ARecords, TCliCalculator& ACalculator, TCliProgress& AProgress,
                   const std::function<void(TNxFileHashInfo&)>& ADone) {
  const auto missing = [&](std::size_t AIndex) { return ARecords[AIndex]->Status() == fhsErrorFileNotExist; };
  for (std::size_t next = 0; next < ARecords.size();) {
    if (missing(next)) {
      AProgress.AddExpected(1);
      AProgress.Clear();
      ADone(*ARecords[next]);
      AProgress.FileDone(ARecords[next++]->FileSize());
      continue;
    }
    TNxFileHashList queue;
    while (next < ARecords.size() && !missing(next) && queue.Add(ARecords[next])) ++next;
    if (queue.Count() == 0) {
      ++next;  // refused by an empty queue: nothing to check it with
      continue;
    }
    TCliCalculation(queue, {}, AProgress, &ACalculator).Run(ADone);
  }
  ARecords.clear();
}

}  // namespace

int RunVerifyCommand(const TCliOptions& AOptions) {
  TVerifyCounts counts;
  bool listFailed = false, listEmpty = false, improper = false, nothingVerified = false, auditIncomplete = false;
  // No list is one of the files of a folder it keeps.
  std::unordered_set<std::string> lists;
  if (AOptions.Audit)
    for (const std::string& list : AOptions.Operands) lists.insert(FileKey(list));
  TCliProgress progress(AOptions);  // one line for every list
  TCliCalculator calculator;         // one worker for every slice of every list
  for (const std::string& list : AOptions.Operands) {
    std::unordered_set<std::string> known;
    if (AOptions.Audit) known = lists;
    // An audit says what became of a missing file once the folder has been looked through.
    std::vector<TAuditMissing> missingFiles;
    const int verifiedBefore = counts.Ok + counts.Failed + counts.Unreadable;
    // Each slice is checked and let go before the next is read.
    const auto verify = [&](TNxFileHashInfoList& ARecords) {
      if (AOptions.Audit)
        for (const auto& record : ARecords) known.insert(FileKey(record->FileName()));
      CheckInQueues(ARecords, calculator, progress, [&](TNxFileHashInfo& AInfo) {
        // The summary tells missing from unreadable; the lines, as sha256sum -c, do not.
        TCliVerdict verdict;
        if (AInfo.Status() == fhsErrorFileNotExist) {
          if (AOptions.Audit) {
            missingFiles.push_back({AInfo.FileCaption(), AInfo.ComparisonDigests()});
            return;
          }
          verdict = TCliVerdict::Missing;
          ++counts.Missing;
        } else if (AInfo.Status() != fhsComplete) {
          verdict = TCliVerdict::Unreadable;
          ++counts.Unreadable;
        } else if (AInfo.GetDigestsMatchStatus() == fdmAllMatch) {
          verdict = TCliVerdict::Ok;
          ++counts.Ok;
        } else {
          verdict = TCliVerdict::Failed;
          ++counts.Failed;
        }
        ReportVerdict(AInfo.FileCaption(), &AInfo, verdict, AOptions);
      });
    };
    TCliListSink sink{verify, {}, {}};
    // A missing file nobody is told about is only counted.
    if ((AOptions.Status || AOptions.IgnoreMissing) && !AOptions.Audit)
      sink.Missing = [&] {
        ++counts.Missing;
        progress.AddExpected(1);
        progress.FileDone(-1);
      };
    int improperLines = 0;
    const TListLoad load = LoadList(list, AOptions, std::move(sink), improperLines);
    if (load != TListLoad::Loaded) {
      (load == TListLoad::NoChecksumLine ? listEmpty : listFailed) = true;
      continue;
    }
    improper = improper || improperLines > 0;
    if (AOptions.Audit) {
      const TAuditCounts audit =
          AuditFolder(AuditedFolder(list, AOptions), known, missingFiles, AOptions, calculator, progress);
      counts.New += audit.New;
      counts.Moved += audit.Moved;
      auditIncomplete = auditIncomplete || !audit.Complete;
      counts.Missing += static_cast<int>(missingFiles.size());
      for (const TAuditMissing& file : missingFiles) ReportVerdict(file.Name, nullptr, TCliVerdict::Missing, AOptions);
    }
    // Every file missing must not pass for a clean verification.
    if (AOptions.IgnoreMissing && counts.Ok + counts.Failed + counts.Unreadable == verifiedBefore) {
      nothingVerified = true;
      if (!AOptions.Status) CliError(list + ": no file was verified");
    }
  }
  if (AOptions.Json && !AOptions.Status) {
    TCliJsonObject summary;
    summary.Add("ok", counts.Ok).Add("failed", counts.Failed).Add("missing", counts.Missing).Add("unreadable", counts.Unreadable);
    if (AOptions.Audit) summary.Add("new", counts.New).Add("moved", counts.Moved);
    TCliJsonObject().Add("summary", summary).Print();
  }
  if (!AOptions.Status) {
    std::fflush(stdout);
    std::fprintf(stderr, "%d OK, %d FAILED, %d MISSING, %d UNREADABLE", counts.Ok, counts.Failed, counts.Missing,
                 counts.Unreadable);
    if (AOptions.Audit) std::fprintf(stderr, ", %d NEW, %d MOVED", counts.New, counts.Moved);
    std::fputc('\n', stderr);
  }
  if (listFailed) return 2;
  const bool bad = counts.Failed > 0 || counts.Unreadable > 0 || (counts.Missing > 0 && !AOptions.IgnoreMissing) ||
                   counts.New > 0 || counts.Moved > 0 || auditIncomplete || nothingVerified || listEmpty ||
                   (improper && AOptions.Strict);
  return bad ? 1 : 0;
}
