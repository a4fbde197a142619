#include <algorithm>
#include <cstdio>

#include "CliCalculation.h"
#include "CliCommands.h"
#include "CliFolders.h"
#include "CliJson.h"
#include "CliNames.h"
#include "CliProgress.h"
#include "uText.h"

namespace {

// The queue of a hash command lives until the process ends, and the process lets go of
// it as a whole: freeing tens of thousands of records one by one took longer than
// hashing the last few thousand files. Held here, it stays reachable to leak checkers.
TNxFileHashList* GQueueKeptUntilExit = nullptr;

void PrintDigests(const TNxFileHashInfo& AInfo, const TCliOptions& AOptions) {
  bool escaped;
  const std::string name = PrintedName(AInfo.FileCaption(), escaped);
  const char* mark = escaped ? "\\" : "";
  for (TNxHash h : AOptions.Hashes) {
    const INxDigest digest = AInfo.GetDigest(h);
    if (!digest) continue;
    const std::string text = digest->AsString(AOptions.OutputType);
    if (AOptions.Hashes.Count() == 1)
      std::printf("%s%s  %s\n", mark, text.c_str(), name.c_str());
    else
      std::printf("%s%s (%s) = %s\n", mark, UpperCaseAscii(HashKey(h)).c_str(), name.c_str(), text.c_str());
  }
}

}  // namespace

int RunHashCommand(const TCliOptions& AOptions) {
  if (!AOptions.Update.empty()) return RunUpdateCommand(AOptions);
  int status = 0;
  const bool print = AOptions.Output.empty();
  TChecksumFileFormat format = csffQuorvexXML;
  TNxHashes hashes = AOptions.Hashes;
  if (!print) {
    std::string error;
    if (!ListFormatOf(AOptions, format, error)) {
      CliError(error);
      return 2;
    }
    // A list format that stores particular algorithms gets them computed.
    const TNxHashes needed = HashesOfFormat(format);
    hashes = AOptions.HashesGiven ? hashes | needed : needed.Empty() ? hashes : needed;
  }
  std::vector<TListedFile> files;
  if (!ListOperandFiles(AOptions.Operands, {AOptions.Recursive, AOptions.Follow}, files)) status = 1;

  // The queue is built while it is hashed, a slice at a time. It takes each file once; a
  // file named again is said so, not silently dropped.
  delete GQueueKeptUntilExit;  // one command per process, but a second one would not leak
  GQueueKeptUntilExit = new TNxFileHashList;
  TNxFileHashList& list = *GQueueKeptUntilExit;
  std::size_t queued = 0;
  const auto feed = [&](std::vector<TNxFileHashInfo*>& AAdded) {
    for (const std::size_t end = std::min(files.size(), queued + 64); queued < end; ++queued) {
      TListedFile file = std::move(files[queued]);  // the record keeps its own copy
      TNxFileHashInfo* info = nullptr;
      // A listed file needs no second look from the queue: its name is resolved already,
      // and a size the listing did not see is learned when the file is opened.
      const bool added = !file.FullName.empty() ? list.Add(file.Name, file.FullName, file.Size, pthDos, info,
                                                           AOptions.Offset, AOptions.Length)
                                                : list.Add(file.Name, info, AOptions.Offset, AOptions.Length);
      if (added)
        AAdded.push_back(info);
      else
        CliError(file.Name + ": named more than once, hashed once");
    }
    return queued < files.size();
  };

  int hashed = 0, failed = 0;
  TCliProgress progress(AOptions);
  TCliCalculation(list, hashes, progress).Run([&](TNxFileHashInfo& AInfo) {
    const std::string error = RecordError(AInfo);
    if (!error.empty()) {
      CliError(AInfo.FileCaption() + ": " + error);
      if (AOptions.Json) RecordJson(AInfo, AOptions.OutputType).Add("error", error).Print();
      status = 1;
      ++failed;
      return;
    }
    ++hashed;
    if (AOptions.Json)
      RecordJson(AInfo, AOptions.OutputType).Print();
    else if (print)
      PrintDigests(AInfo, AOptions);
    // Printed: a long run need not keep the digests. The record stays, for the queue
    // to know a file named again.
    if (print) AInfo.ClearDigests({});
  }, feed, files.size());
  if (AOptions.Json) TCliJsonObject().Add("summary", TCliJsonObject().Add("hashed", hashed).Add("failed", failed)).Print();
  if (!print && !SaveHashList(list, AOptions, format)) return 1;
  return status;
}
