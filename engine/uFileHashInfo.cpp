/*
 * Keeps one file entry's state: caption and resolved name, path type, size, block position,
 * computed and expected digest lists, and a cache of comparison results per algorithm. Changes to
 * status, queue flag, digests and match state are reported to the owning TNxFileHashList so its
 * statistics stay in step. The container is told to reindex whenever the name-based hash code
 * changes. Methods that add or clear digests read the match status before the change and pass the
 * old and new status to the owner.
 */
#include "uFileHashInfo.h"

#include "NxLib.NT.FileSystem.h"
#include "uFileHashList.h"
#include "uText.h"

// An algorithm not stored returns false and leaves AResult unchanged.
bool TNxComparisonMap::Find(TNxHash AHash, TDigestComparisonResult& AResult) const {
  if (!FPresent.Contains(AHash)) return false;
  AResult = FResults[Ord(AHash)];
  return true;
}

void TNxComparisonMap::Store(TNxHash AHash, TDigestComparisonResult AResult) {
  FPresent.Include(AHash);
  FResults[Ord(AHash)] = AResult;
}

// A single stored not-equal makes the whole entry a mismatch at once. Otherwise at least one equal
// gives all-match, and only undefined results, or none, give unavailable.
TNxFileDigestMatch TNxComparisonMap::MatchStatus() const {
  bool anyEqual = false;
  for (TNxHash h : FPresent) {
    if (FResults[Ord(h)] == dcrNotEqual) return fdmContainsUnmatch;
    anyEqual = anyEqual || FResults[Ord(h)] == dcrEqual;
  }
  return anyEqual ? fdmAllMatch : fdmUnavailable;
}

// A zero or negative offset or block size adds nothing, so a block at offset 0 hashes by its name
// and size alone.
std::uint32_t FileHashCode(std::string_view AFileName, std::int64_t AOffset, std::int64_t ABlockSize) {
  // FNV-1a over the name with ASCII letters lowered, then the block's position.
  std::uint32_t h = 2166136261u;
  auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 16777619u; };
  for (char c : AFileName) mix(static_cast<std::uint8_t>((c >= 'A' && c <= 'Z') ? c + 32 : c));
  // Each positive value mixes its eight bytes, least significant first.
  for (std::int64_t v : {AOffset, ABlockSize})
    if (v > 0)
      for (int i = 0; i < 8; ++i) mix(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
  return h;
}

// On Windows names match ignoring ASCII case; elsewhere they must match exactly.
bool SameFileName(std::string_view A, std::string_view B) {
#if defined(_WIN32)
  return SameTextAscii(A, B);
#else
  return A == B;
#endif
}

int CompareFileNames(std::string_view A, std::string_view B) {
  const int order = CompareTextAscii(A, B);
#if defined(_WIN32)
  return order;
#else
  // Elsewhere, names differing only in case fall back to byte order, so "a" and "A" never compare
  // equal.
  return order != 0 ? order : A.compare(B);
#endif
}

TNxFileHashInfo::TNxFileHashInfo(const std::string& AFileCaption, std::int64_t AOffset, std::int64_t ABlockSize)
    : FFileCaption(AFileCaption),
      FFileName(AFileCaption),
      FBlockSize(ABlockSize),
      FOffset(AOffset) {
  // The hash code is set before TryResolve, which clears digests, resolves the caption and sets
  // the status.
  ComputeHashCode();
  TryResolve();
}

// This constructor does not resolve: an unknown path type directly means file-not-exist.
TNxFileHashInfo::TNxFileHashInfo(std::string AFileCaption, std::string AFileName, TPathType APathType,
                                 std::int64_t ASize, std::int64_t AOffset, std::int64_t ABlockSize,
                                 INxDigestList ADigests, INxDigestList AComparisonDigests)
    : FFileCaption(std::move(AFileCaption)),
      FFileName(std::move(AFileName)),
      FDigests(std::move(ADigests)),
      FComparisonDigests(std::move(AComparisonDigests)),
      FSize(ASize),
      FBlockSize(ABlockSize),
      FOffset(AOffset),
      FStatus(APathType == pthUnknown ? fhsErrorFileNotExist : fhsIdle),
      FPathType(APathType) {
  ComputeHashCode();
}

// Detaching removes this entry's share from the owner's statistics.
TNxFileHashInfo::~TNxFileHashInfo() { SetOwner(nullptr); }

const INxDigestList& TNxFileHashInfo::Digests() const {
  // A missing list is shown as one shared empty list, so readers need no null test. OwnDigests
  // creates the entry's own list instead.
  static const INxDigestList none = CreateDigestList();
  return FDigests ? FDigests : none;
}

TNxDigestList& TNxFileHashInfo::OwnDigests() {
  if (!FDigests) FDigests = CreateDigestList();
  return *FDigests;
}

void TNxFileHashInfo::ComputeHashCode() { FHashCode = FileHashCode(FFileName, FOffset, FBlockSize); }

void TNxFileHashInfo::ResolveFileName(bool AExpand) {
  // The old hash code lets the container find the entry under its previous key.
  const std::uint32_t oldHash = FHashCode;
  FPathType = ResolvePath(FFileCaption, AExpand, FFileName, FSize);
  ComputeHashCode();
  if (FContainer) FContainer->Reindex(this, oldHash);
}

bool TNxFileHashInfo::TryResolve() {
  // Only an unresolved entry is resolved again; the result is true when resolution now succeeds.
  if (FPathType != pthUnknown) return false;
  FProgress = 0;
  if (FDigests) FDigests->Clear();
  ResolveFileName(true);
  SetStatus(FPathType == pthUnknown ? fhsErrorFileNotExist : fhsIdle);
  return FPathType != pthUnknown;
}

void TNxFileHashInfo::TakeProbe(TPathType APathType, const std::string& AFullName, std::int64_t ASize) {
  // Only the first probe after one is requested is used; later ones are ignored until
  // FProbePending is set again.
  if (!FProbePending) return;
  FProbePending = false;
  // The run has the file open: its own look at it wins.
  if (FStatus == fhsInProgress || FStatus == fhsPaused) return;
  FPathType = APathType;
  if (APathType == pthUnknown) {
    // A missing file turns only an idle entry into an error; other statuses stay.
    if (FStatus == fhsIdle) SetStatus(fhsErrorFileNotExist);
    return;
  }
  // A known size is kept; the probe's size only fills an unknown, negative one.
  if (FSize < 0) FSize = ASize;
  if (AFullName.empty() || AFullName == FFileName) return;
  // A name that resolved to another spelling (a translated device name) is known by it.
  const std::uint32_t oldHash = FHashCode;
  FFileName = AFullName;
  ComputeHashCode();
  if (FContainer) FContainer->Reindex(this, oldHash);
}

void TNxFileHashInfo::SetOwner(TNxFileHashList* AValue) {
  // Setting the same owner again does nothing, so statistics are never counted twice.
  if (AValue == FOwner) return;
  if (FOwner) FOwner->RemoveFromStatistics(*this);
  FOwner = AValue;
  if (FOwner) FOwner->AddToStatistics(*this);
}

void TNxFileHashInfo::SetQueued(bool AValue) {
  if (AValue == FQueued) return;
  FQueued = AValue;
  // The owner's queued count moves by one on each real change.
  if (FOwner) FOwner->CountQueued(AValue);
}

void TNxFileHashInfo::SetStatus(TFileHashStatus AValue) {
  if (AValue == FStatus) return;
  // An entry without an owner changes its status directly. With an owner, the change goes through
  // UpdateFileInfoStatus and the handler receives the previous status.
  if (!FOwner) {
    FStatus = AValue;
    return;
  }
  const TFileHashStatus old = FStatus;
  FOwner->UpdateFileInfoStatus(this, AValue);
  if (FOwner->OnFileStatusChange) FOwner->OnFileStatusChange(*FOwner, *this, old);
}

TDigestComparisonResult TNxFileHashInfo::CompareDigests(TNxHash AHash) {
  TDigestComparisonResult result;
  // A cached result is returned without comparing again. Undefined results return before Store, so
  // they are never cached here.
  if (FDigestComparisons && FDigestComparisons->Find(AHash, result)) return result;
  const INxDigest own = GetDigest(AHash);
  const INxDigest expected = GetComparisonDigest(AHash);
  if (!own || !expected) return dcrUndefined;
  result = own->SameDigestInterfaced(expected) ? dcrEqual : dcrNotEqual;
  if (!FDigestComparisons) FDigestComparisons = std::make_unique<TNxComparisonMap>();
  FDigestComparisons->Store(AHash, result);
  return result;
}

TDigestComparisonResult TNxFileHashInfo::CompareDigests(TNxHash AHash, const INxDigest& ADigest) const {
  const INxDigest own = GetDigest(AHash);
  if (!own) return dcrUndefined;
  return own->SameDigestInterfaced(ADigest) ? dcrEqual : dcrNotEqual;
}

TDigestComparisonResult TNxFileHashInfo::CompareDigests(TNxHash AHash, std::string_view ADigest,
                                                        TNxDigestOutputType AFormat) const {
  // Empty text or a missing own digest gives undefined; otherwise the list parses the text and
  // compares.
  if (ADigest.empty() || !GetDigest(AHash)) return dcrUndefined;
  return Digests()->CompareDigestString(AHash, ADigest, AFormat);
}

int TNxFileHashInfo::DigestsMissing(TNxHashes ARequest, TNxHashes& ADigests) const {
  // ADigests is rebuilt from empty. Without a digest list, every requested algorithm counts as
  // missing.
  ADigests = {};
  for (TNxHash h : ARequest)
    if (!FDigests || !FDigests->ContainsHash(h)) ADigests.Include(h);
  return ADigests.Count();
}

bool TNxFileHashInfo::FileExists() const {
  if (FFileName.empty()) return false;
  switch (FPathType) {
    case pthDos: return FileExistsByName(FFileName);
    // An NT path exists if either NtPathExists check succeeds.
    case pthNT: return NtPathExists(FFileName, false) || NtPathExists(FFileName, true);
    case pthUnknown: break;
  }
  return false;
}

INxDigest TNxFileHashInfo::GetComparisonDigest(TNxHash AHash) const {
  return FComparisonDigests ? FComparisonDigests->FindHash(AHash) : nullptr;
}

TNxFileDigestMatch TNxFileHashInfo::GetDigestsMatchStatus() const {
  return FDigestComparisons ? FDigestComparisons->MatchStatus() : fdmUnavailable;
}

bool TNxFileHashInfo::HasErrors() const {
  return FStatus == fhsError || FStatus == fhsErrorFileNotExist || FStatus == fhsErrorCannotOpenFile;
}

void TNxFileHashInfo::InitComparisonDigests() {
  if (!FComparisonDigests) FComparisonDigests = CreateDigestList();
  if (!FDigestComparisons) FDigestComparisons = std::make_unique<TNxComparisonMap>();
}

void TNxFileHashInfo::Reset(TNxFileHashInfoResets AReset) {
  // An empty reset set changes nothing and raises no events.
  if (AReset.Empty()) return;
  // Detached for the duration so that the state changes below raise no events and are
  // counted once, as a whole, when the record comes back.
  TNxFileHashList* owner = FOwner;
  if (owner) {
    owner->BeginStatisticsUpdate();
    owner->RemoveFromStatistics(*this);
    FOwner = nullptr;
  }
  if (AReset.Contains(fhirDigests)) {
    if (FDigests) FDigests->Clear();
    // Clearing the digests of an entry whose file was missing tries to resolve it again. Any other
    // status is set to idle directly, bypassing SetStatus.
    if (FStatus == fhsErrorFileNotExist)
      TryResolve();
    else
      FStatus = fhsIdle;
  }
  // Dropping comparison digests also forgets the requested hashes and the cached results; keeping
  // them only empties the cache so results are recomputed.
  if (AReset.Contains(fhirComparisonDigests)) {
    FComparisonDigests.reset();
    FRequestHashes = {};
    FDigestComparisons.reset();
  } else if (FDigestComparisons) {
    FDigestComparisons->Clear();
  }
  // Rejoining adds the entry's final state once, inside the Begin/End statistics pair.
  if (owner) {
    FOwner = owner;
    owner->AddToStatistics(*this);
    owner->EndStatisticsUpdate();
  }
}

INxDigest TNxFileHashInfo::AfterDigestAdded(const INxDigest& AAdded, TNxFileDigestMatch AOldMatch,
                                            bool ARefreshComparison) {
  // A failed add, passed in as null, changes nothing and reports nothing.
  if (!AAdded) return nullptr;
  if (ARefreshComparison) {
    const TNxHash h = AAdded->Algorithm();
    const INxDigest own = GetDigest(h);
    const INxDigest expected = GetComparisonDigest(h);
    if (!FDigestComparisons) FDigestComparisons = std::make_unique<TNxComparisonMap>();
    // The result is stored even when undefined, overwriting any cached value for that algorithm.
    FDigestComparisons->Store(h, !own || !expected              ? dcrUndefined
                                 : own->SameDigestInterfaced(expected) ? dcrEqual
                                                                       : dcrNotEqual);
  }
  if (FOwner) FOwner->CountMatchChange(AOldMatch, GetDigestsMatchStatus());
  return AAdded;
}

INxDigest TNxFileHashInfo::SetComparisonDigest(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat) {
  // The status is read before InitComparisonDigests, which may create an empty map; an empty map
  // gives unavailable, the same as no map.
  const TNxFileDigestMatch old = GetDigestsMatchStatus();
  InitComparisonDigests();
  return AfterDigestAdded(FComparisonDigests->Add(AHash, ADigest, AFormat), old, true);
}

INxDigest TNxFileHashInfo::SetComparisonDigest(const INxDigest& ADigest) {
  const TNxFileDigestMatch old = GetDigestsMatchStatus();
  InitComparisonDigests();
  return AfterDigestAdded(FComparisonDigests->Add(ADigest), old, true);
}

INxDigest TNxFileHashInfo::SetDigest(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat) {
  const TNxFileDigestMatch old = GetDigestsMatchStatus();
  // The comparison is refreshed only when expected digests exist.
  INxDigest added = AfterDigestAdded(OwnDigests().Add(AHash, ADigest, AFormat), old, FComparisonDigests != nullptr);
  if (added && FOwner) FOwner->RaiseUpdateStatistics();
  return added;
}

INxDigest TNxFileHashInfo::SetDigest(const INxDigest& ADigest) {
  const TNxFileDigestMatch old = GetDigestsMatchStatus();
  INxDigest added = AfterDigestAdded(OwnDigests().Add(ADigest), old, FComparisonDigests != nullptr);
  if (added && FOwner) FOwner->RaiseUpdateStatistics();
  return added;
}

void TNxFileHashInfo::ClearDigests(TNxHashes AHashes) {
  // An empty set means every algorithm for the cache; the list's own Clear already treats an empty
  // set as everything.
  const TNxHashes cleared = AHashes.Empty() ? TNxHashes::All() : AHashes;
  const TNxFileDigestMatch old = GetDigestsMatchStatus();
  if (FDigests) FDigests->Clear(AHashes);
  if (FDigestComparisons) FDigestComparisons->Remove(cleared);
  if (!FOwner) return;
  FOwner->CountMatchChange(old, GetDigestsMatchStatus());
  FOwner->RaiseUpdateStatistics();
}

// The copy carries the names, path type, size, block position and a deep copy of the computed
// digests. It has no comparison digests or owner, and its status follows the path type as in that
// constructor.
std::unique_ptr<TNxFileHashInfo> DetachedCopy(const TNxFileHashInfo& AInfo) {
  INxDigestList digests = CreateDigestList();
  if (AInfo.Digests()) digests->CopyFrom(AInfo.Digests());
  return std::make_unique<TNxFileHashInfo>(AInfo.FileCaption(), AInfo.FileName(), AInfo.FilePathType(),
                                           AInfo.FileSize(), AInfo.Offset(), AInfo.BlockSize(), digests);
}
