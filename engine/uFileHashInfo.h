#pragma once
// One line of the file queue: a file, a block of a file or a device, with its resolved
// path, size and state, the digests computed for it and the digests it should have.

#include <cstdint>
#include <memory>
#include <string>

#include "uCommonUtils.h"
#include "uDigest.h"
#include "uEnumSet.h"

enum class TFileHashStatus : std::uint8_t {
  fhsIdle,
  fhsInProgress,
  fhsPaused,
  fhsCanceled,
  fhsComplete,
  fhsError,  // counted and shown like the other errors; nothing in the engine sets it
  fhsErrorFileNotExist,
  fhsErrorCannotOpenFile,
};
using enum TFileHashStatus;

enum class TNxFileDigestMatch : std::uint8_t {
  fdmUnavailable,      // nothing compared yet
  fdmContainsUnmatch,  // at least one algorithm differs
  fdmAllMatch,         // every compared algorithm matches
};
using enum TNxFileDigestMatch;

enum class TNxFileHashInfoReset : std::uint8_t { fhirDigests, fhirComparisonDigests };
using enum TNxFileHashInfoReset;
using TNxFileHashInfoResets = TNxEnumSet<TNxFileHashInfoReset>;

// Cached comparison results by algorithm; an algorithm without an entry was never compared.
class TNxComparisonMap {
 public:
  bool Find(TNxHash AHash, TDigestComparisonResult& AResult) const;
  void Store(TNxHash AHash, TDigestComparisonResult AResult);
  void Remove(TNxHashes AHashes) { FPresent = FPresent - AHashes; }
  void Clear() { FPresent = {}; }
  // Any dcrNotEqual: unmatched; else any dcrEqual: all match; else unavailable.
  TNxFileDigestMatch MatchStatus() const;

 private:
  TNxHashes FPresent;
  TDigestComparisonResult FResults[HashCount] = {};
};

class TNxFileHashList;

class TNxFileHashInfo {
 public:
  // From a name alone (lists being loaded): resolved here.
  TNxFileHashInfo(const std::string& AFileCaption, std::int64_t AOffset, std::int64_t ABlockSize);
  // With the resolution already done (the queue adding files).
  TNxFileHashInfo(std::string AFileCaption, std::string AFileName, TPathType APathType,
                  std::int64_t ASize, std::int64_t AOffset, std::int64_t ABlockSize, INxDigestList ADigests = nullptr,
                  INxDigestList AComparisonDigests = nullptr);
  virtual ~TNxFileHashInfo();
  TNxFileHashInfo(const TNxFileHashInfo&) = delete;
  TNxFileHashInfo& operator=(const TNxFileHashInfo&) = delete;

  std::int64_t BlockSize() const { return FBlockSize; }
  const INxDigestList& ComparisonDigests() const { return FComparisonDigests; }
  // Absent until a comparison was first stored.
  const TNxComparisonMap* ComparisonResults() const { return FDigestComparisons.get(); }
  void* Data() const { return FData; }
  void SetData(void* AData) { FData = AData; }
  // Never null; a record without digests shares one empty list that nobody changes.
  const INxDigestList& Digests() const;
  const std::string& FileCaption() const { return FFileCaption; }
  std::int64_t FileSize() const { return FSize; }
  // A record added without its size (-1) learns it when its file is opened.
  void SetFileSize(std::int64_t ASize) { FSize = ASize; }
  const std::string& FileName() const { return FFileName; }
  TPathType FilePathType() const { return FPathType; }
  std::uint32_t HashCode() const { return FHashCode; }
  std::int64_t Offset() const { return FOffset; }
  void SetOffset(std::int64_t AOffset) { FOffset = AOffset; }
  TNxFileHashList* Owner() const { return FOwner; }
  void SetOwner(TNxFileHashList* AValue);
  int Progress() const { return FProgress; }
  void SetProgress(int AValue) { FProgress = AValue; }
  bool Queued() const { return FQueued; }
  void SetQueued(bool AValue);
  TNxHashes RequestHashes() const { return FRequestHashes; }
  void SetRequestHashes(TNxHashes AValue) { FRequestHashes = AValue; }
  TFileHashStatus Status() const { return FStatus; }
  void SetStatus(TFileHashStatus AValue);

  // Cached; compares and caches when both sides exist.
  TDigestComparisonResult CompareDigests(TNxHash AHash);
  // Against a given digest or text; nothing cached.
  TDigestComparisonResult CompareDigests(TNxHash AHash, const INxDigest& ADigest) const;
  TDigestComparisonResult CompareDigests(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat) const;
  // The algorithms of ARequest without a computed digest, and their number.
  int DigestsMissing(TNxHashes ARequest, TNxHashes& ADigests) const;
  int DigestsMissing(TNxHashes& ADigests) const { return DigestsMissing(FRequestHashes, ADigests); }
  bool FileExists() const;
  INxDigest GetComparisonDigest(TNxHash AHash) const;
  INxDigest GetDigest(TNxHash AHash) const { return FDigests ? FDigests->FindHash(AHash) : nullptr; }
  TNxFileDigestMatch GetDigestsMatchStatus() const;
  bool HasComparisonDigestValues() const { return FComparisonDigests && FComparisonDigests->Count() > 0; }
  bool HasDigestValues() const { return FDigests && FDigests->Count() > 0; }
  bool HasErrors() const;
  void InitComparisonDigests();
  TNxFileHashInfo* NextFile() const { return FNext; }
  TNxFileHashInfo* PreviousFile() const { return FPrev; }
  void Reset(TNxFileHashInfoResets AReset);
  INxDigest SetComparisonDigest(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat);
  INxDigest SetComparisonDigest(const INxDigest& ADigest);
  INxDigest SetDigest(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat);
  INxDigest SetDigest(const INxDigest& ADigest);
  // Drops the computed digests of AHashes (all when empty) with their comparisons, so
  // that the match state and the queue's statistics follow.
  void ClearDigests(TNxHashes AHashes);
  // Only for an unresolved record: resolves again; true when it now resolves.
  bool TryResolve();
  // A record queued before the file system was asked about it (a long list joins the
  // queue first): an ordinary path, size unknown, idle. TakeProbe brings what a task
  // learned of it later.
  bool ProbePending() const { return FProbePending; }
  void SetProbePending() { FProbePending = true; }
  // A missing file turns idle into "not found"; a state the run gave the record stays.
  void TakeProbe(TPathType APathType, const std::string& AFullName, std::int64_t ASize);

 protected:
  virtual void ResolveFileName(bool AExpand);

 private:
  friend class TNxFileHashList;
  void ComputeHashCode();
  TNxDigestList& OwnDigests();
  // Stores the comparison of AHash after a digest change and counts match changes.
  INxDigest AfterDigestAdded(const INxDigest& AAdded, TNxFileDigestMatch AOldMatch, bool ARefreshComparison);

  TNxFileHashList* FOwner = nullptr;      // statistics and events
  TNxFileHashList* FContainer = nullptr;  // the list holding the record in its queue order and index
  TNxFileHashInfo* FPrev = nullptr;
  TNxFileHashInfo* FNext = nullptr;
  std::uint64_t FSequence = 0;  // queue order, for picking the first of several matches
  std::size_t FOrderedIndex = 0;  // the record's place in the container's ordered list
  std::string FFileCaption;
  std::string FFileName;
  INxDigestList FDigests;  // made with the first digest: a long list's records mostly have none
  INxDigestList FComparisonDigests;
  std::unique_ptr<TNxComparisonMap> FDigestComparisons;
  void* FData = nullptr;
  std::int64_t FSize = -1;
  std::int64_t FBlockSize = 0;
  std::int64_t FOffset = 0;
  int FProgress = 0;
  std::uint32_t FHashCode = 0;
  TNxHashes FRequestHashes;
  TFileHashStatus FStatus = fhsIdle;
  TPathType FPathType = pthUnknown;
  bool FQueued = true;
  bool FProbePending = false;
};

// A record of its own with AInfo's name, size, block and a copy of its digests, for a
// dialog that outlives the queue's changes (a run finishing, a listing replacing the queue).
std::unique_ptr<TNxFileHashInfo> DetachedCopy(const TNxFileHashInfo& AInfo);

// Case-insensitive for ASCII letters only, so that names equal under SameFileName hash alike.
std::uint32_t FileHashCode(std::string_view AFileName, std::int64_t AOffset, std::int64_t ABlockSize);
// The queue's name rule: Windows file systems ignore the case of ASCII letters, POSIX
// ones tell A.TXT from a.txt.
bool SameFileName(std::string_view A, std::string_view B);
// The order of the queue's sorted list: ASCII letters without case, then (POSIX) exact.
int CompareFileNames(std::string_view A, std::string_view B);
