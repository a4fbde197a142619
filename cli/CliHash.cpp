#include <cstdio>

#include "CliCalculation.h"
#include "CliCommands.h"
#include "CliFolders.h"
#include "CliNames.h"
#include "CliPlatform.h"
#include "uText.h"

namespace {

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
  TNxFileHashList list;
  TNxFileHashInfo* info = nullptr;
  // The queue takes each file once; a file named again is said so, not silently dropped.
  auto add = [&](const TListedFile& AFile) {
    // A listed file needs no second look from the queue: its name is resolved already,
    // and a size the listing did not see is learned when the file is opened.
    const bool added = !AFile.FullName.empty() ? list.Add(AFile.Name, AFile.FullName, AFile.Size, pthDos, info,
                                                          AOptions.Offset, AOptions.Length)
                                               : list.Add(AFile.Name, info, AOptions.Offset, AOptions.Length);
    if (!added) CliError(AFile.Name + ": named more than once, hashed once");
  };
  for (const std::string& operand : AOptions.Operands) {
    if (!IsFolder(operand)) {
      add({operand, {}, -1});
      continue;
    }
    std::vector<TListedFile> files;
    std::string error;
    if (!ListFolderFiles(operand, AOptions.Recursive, files, error)) {
      CliError(operand + ": " + error);
      status = 1;
    }
    for (const TListedFile& file : files) add(file);
  }

  TCliCalculation(list, hashes, StandardErrorIsTerminal()).Run([&](TNxFileHashInfo& AInfo) {
    const std::string error = RecordError(AInfo);
    if (!error.empty()) {
      CliError(AInfo.FileCaption() + ": " + error);
      status = 1;
    }
    if (print) {
      if (error.empty()) PrintDigests(AInfo, AOptions);
      // Printed: a long run keeps only the records still to come, and the end of the
      // run does not free them all at once.
      list.Delete(&AInfo);
    }
  });
  if (!print && !SaveHashList(list, AOptions, format)) return 1;
  return status;
}
