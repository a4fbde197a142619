#include "CliAudit.h"

#include <cstdio>
#include <unordered_map>

#include "CliCalculation.h"
#include "CliCommands.h"
#include "CliFolders.h"
#include "CliReport.h"
#include "CliProgress.h"

namespace {

// "sha256:<hex>": one expected digest of one algorithm.
std::string DigestKey(const TNxDigest& ADigest) {
  return std::string(HashKey(ADigest.Algorithm())) + ':' + ADigest.AsString(dotHexLowerCase);
}

// The missing files by each digest they were listed with.
class TMissingByDigest {
 public:
  explicit TMissingByDigest(const std::vector<TAuditMissing>& AMissing) {
    for (std::size_t i = 0; i < AMissing.size(); ++i) {
      if (!AMissing[i].Expected) continue;
      for (const INxDigest& digest : *AMissing[i].Expected) {
        FByDigest.emplace(DigestKey(*digest), i);
        FHashes.Include(digest->Algorithm());
      }
    }
    FFound.assign(AMissing.size(), 0);
  }
  TNxHashes Hashes() const { return FHashes; }

  // The first missing file in list order, not yet found, whose every listed digest the
  // file has; npos when none.
  std::size_t Take(const TNxFileHashInfo& AFile, const std::vector<TAuditMissing>& AMissing) {
    std::size_t first = std::string::npos;
    for (const INxDigest& digest : *AFile.Digests()) {
      const auto [from, to] = FByDigest.equal_range(DigestKey(*digest));
      for (auto it = from; it != to; ++it)
        if (it->second < first && !FFound[it->second] && AllMatch(AMissing[it->second], AFile)) first = it->second;
    }
    if (first != std::string::npos) FFound[first] = 1;
    return first;
  }
  bool Found(std::size_t AIndex) const { return FFound[AIndex] != 0; }

 private:
  std::unordered_multimap<std::string, std::size_t> FByDigest;
  std::vector<char> FFound;
  TNxHashes FHashes;

  static bool AllMatch(const TAuditMissing& AMissing, const TNxFileHashInfo& AFile) {
    for (const INxDigest& expected : *AMissing.Expected) {
      const INxDigest got = AFile.GetDigest(expected->Algorithm());
      if (!got || got->AsString(dotHexLowerCase) != expected->AsString(dotHexLowerCase)) return false;
    }
    return true;
  }
};

// The name below AFolder, as the list would name it.
std::string RelativeName(const std::string& AName, const std::string& AFolder) {
  if (!AName.starts_with(AFolder)) return AName;
  std::size_t skip = AFolder.size();
  while (skip < AName.size() && (AName[skip] == '/' || AName[skip] == '\\')) ++skip;
  return AName.substr(skip);
}

constexpr std::size_t SliceSize = 256;

}  // namespace

TAuditCounts AuditFolder(const std::string& AFolder, const std::unordered_set<std::string>& AKnown,
                         std::vector<TAuditMissing>& AMissing, const TCliOptions& AOptions, TCliCalculator& ACalculator,
                         TCliProgress& AProgress) {
  TAuditCounts counts;
  TMissingByDigest missing(AMissing);
  const TNxHashes hashes = missing.Hashes();
  const auto report = [&](TNxFileHashInfo& AInfo) {
    const std::string failure = RecordError(AInfo);
    if (!failure.empty()) {
      CliError(AInfo.FileCaption() + ": " + failure);
      counts.Complete = false;
    }
    const std::size_t old = failure.empty() && !hashes.Empty() ? missing.Take(AInfo, AMissing) : std::string::npos;
    if (old == std::string::npos) {
      ++counts.New;
      ReportVerdict(AInfo.FileCaption(), &AInfo, TCliVerdict::New, AOptions);
    } else {
      ++counts.Moved;
      ReportMoved(AMissing[old].Name, AInfo, AOptions);
    }
  };
  // A folder at a time, its unlisted files in slices: what is held is bounded by the list,
  // a folder's names and a slice, not by the tree. They are hashed only to find the
  // missing files.
  const bool walked = WalkFolderFiles(AFolder, {true, AOptions.Follow}, [&](std::vector<TListedFile>& AFiles) {
    for (std::size_t next = 0; next < AFiles.size();) {
      TNxFileHashList slice;
      for (; next < AFiles.size() && slice.Count() < static_cast<int>(SliceSize); ++next) {
        const TListedFile& file = AFiles[next];
        const std::string& fullName = file.FullName.empty() ? file.Name : file.FullName;
        if (AKnown.contains(FileKey(fullName))) continue;
        // The walk's names are whole (its folder is absolute): no resolving.
        TNxFileHashInfo* info = nullptr;
        slice.Add(RelativeName(file.Name, AFolder), fullName, file.Size, pthDos, info);
      }
      if (hashes.Empty()) {
        for (TNxFileHashInfo* info : slice) report(*info);
      } else {
        TCliCalculation(slice, hashes, AProgress, &ACalculator).Run(report);
      }
    }
  });
  if (!walked) counts.Complete = false;
  std::vector<TAuditMissing> stillMissing;
  for (std::size_t i = 0; i < AMissing.size(); ++i)
    if (!missing.Found(i)) stillMissing.push_back(std::move(AMissing[i]));
  AMissing = std::move(stillMissing);
  return counts;
}
