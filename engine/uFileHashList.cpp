/*
 * Implements the file queue: each record sits at once in a linked list for queue order, in an
 * index by name hash code for duplicate checks and lookups, and in an ordered vector that sorted
 * name lists are merged into. Adding resolves the name (ResolvePath), rejects duplicates
 * (IsDuplicate), takes a slot in the ordered vector (AppendOrdered) and then links, indexes and
 * owns the record (Attach); Detach undoes the linking and indexing and hands ownership back.
 * Statistics counters change per record, but OnUpdateStatistics fires only when the outermost
 * Begin/End pair closes, so a bulk operation reports once. Calculation tasks walk the queue
 * through FirstQueuedFile and NextQueuedFile to find records with work left.
 */
#include "uFileHashList.h"

#include <algorithm>
#include <system_error>

#include "uText.h"

// Clear may have started a disposal thread; joining it keeps records from being freed after the
// list is gone, and destroying a joinable std::thread would terminate the program.
TNxFileHashList::~TNxFileHashList() {
  Clear();
  if (FDisposal.joinable()) FDisposal.join();
}

// --- statistics -----------------------------------------------------------------------

void TNxFileHashList::EndStatisticsUpdate() {
  // An End without a matching Begin is ignored, so the nesting counter never goes below zero.
  if (FUpdatingStatistics == 0) return;
  if (--FUpdatingStatistics == 0 && OnUpdateStatistics) OnUpdateStatistics(*this);
}

// Reports at once when no update is open; inside an open update, the outer End reports instead.
void TNxFileHashList::RaiseUpdateStatistics() {
  BeginStatisticsUpdate();
  EndStatisticsUpdate();
}

// Must use the same cases as RemoveFromStatistics. A missing file counts twice: Errors and
// FileNotFound each rise by 1.
void TNxFileHashList::AddToStatistics(const TNxFileHashInfo& AInfo) {
  BeginStatisticsUpdate();
  if (AInfo.Queued()) ++FQueuedCount;
  switch (AInfo.Status()) {
    case fhsCanceled: ++FStatistics.Canceled; break;
    case fhsError:
    case fhsErrorCannotOpenFile: ++FStatistics.Errors; break;
    case fhsErrorFileNotExist:
      ++FStatistics.Errors;
      ++FStatistics.FileNotFound;
      break;
    default: break;
  }
  switch (AInfo.GetDigestsMatchStatus()) {
    case fdmContainsUnmatch: ++FStatistics.NoMatch; break;
    case fdmAllMatch: ++FStatistics.Match; break;
    case fdmUnavailable: break;
  }
  EndStatisticsUpdate();
}

void TNxFileHashList::RemoveFromStatistics(const TNxFileHashInfo& AInfo) {
  // Counters stop at zero instead of going negative.
  auto lower = [](int& ACounter) { ACounter = std::max(0, ACounter - 1); };
  BeginStatisticsUpdate();
  if (AInfo.Queued()) lower(FQueuedCount);
  switch (AInfo.Status()) {
    case fhsCanceled: lower(FStatistics.Canceled); break;
    case fhsError:
    case fhsErrorCannotOpenFile: lower(FStatistics.Errors); break;
    case fhsErrorFileNotExist:
      lower(FStatistics.Errors);
      lower(FStatistics.FileNotFound);
      break;
    default: break;
  }
  switch (AInfo.GetDigestsMatchStatus()) {
    case fdmContainsUnmatch: --FStatistics.NoMatch; break;
    case fdmAllMatch: --FStatistics.Match; break;
    case fdmUnavailable: break;
  }
  EndStatisticsUpdate();
}

// Private, for TNxFileHashInfo (a friend); lowering stops at zero.
void TNxFileHashList::CountQueued(bool AQueued) {
  FQueuedCount = AQueued ? FQueuedCount + 1 : std::max(0, FQueuedCount - 1);
}

// Moves one record between match buckets; fdmUnavailable has no counter. AllMatch to
// ContainsUnmatch gives Match -1 and NoMatch +1; Unavailable to AllMatch only gives Match +1.
void TNxFileHashList::CountMatchChange(TNxFileDigestMatch AOld, TNxFileDigestMatch ANew) {
  if (AOld == ANew) return;
  auto counter = [this](TNxFileDigestMatch AMatch) -> int* {
    switch (AMatch) {
      case fdmContainsUnmatch: return &FStatistics.NoMatch;
      case fdmAllMatch: return &FStatistics.Match;
      case fdmUnavailable: break;
    }
    return nullptr;
  };
  if (int* old = counter(AOld)) *old = std::max(0, *old - 1);
  if (int* now = counter(ANew)) ++*now;
}

// The record leaves the buckets of its old status and enters those of the new one. The outer
// Begin/End makes the two inner updates report only once. Returns false for null or an unchanged
// status.
bool TNxFileHashList::UpdateFileInfoStatus(TNxFileHashInfo* AFileInfo, TFileHashStatus AStatus) {
  if (!AFileInfo || AFileInfo->FStatus == AStatus) return false;
  BeginStatisticsUpdate();
  RemoveFromStatistics(*AFileInfo);
  AFileInfo->FStatus = AStatus;
  AddToStatistics(*AFileInfo);
  EndStatisticsUpdate();
  return true;
}

// --- membership -------------------------------------------------------------------------

bool TNxFileHashList::IsDuplicate(std::uint32_t AHashCode, const std::string& AFileName, std::int64_t AOffset,
                                  std::int64_t ABlockSize) const {
  // Equal hash codes only narrow the search, so offset, block size and name are still compared for
  // each candidate.
  bool found = false;
  FIndex.ForEach(AHashCode, [&](const TNxFileHashInfo* r) {
    found = found || (r->FOffset == AOffset && r->FBlockSize == ABlockSize && SameFileName(r->FFileName, AFileName));
  });
  return found;
}

TNxFileHashInfo* TNxFileHashList::Attach(TNxFileHashInfoPtr AInfo) {
  // From here the list owns the record through a raw pointer until Detach returns it in a
  // unique_ptr.
  TNxFileHashInfo* r = AInfo.release();
  r->FContainer = this;
  // Sequence numbers only grow, so Find can pick the earliest of several matching records.
  r->FSequence = FNextSequence++;
  r->FPrev = FTail;
  r->FNext = nullptr;
  (FTail ? FTail->FNext : FHead) = r;
  FTail = r;
  FIndex.Insert(r->FHashCode, r);
  // OnFileAdded sees a record that is already linked, indexed and owned.
  r->SetOwner(this);
  if (OnFileAdded) OnFileAdded(*this, *r);
  return r;
}

// Leaves FList and the statistics alone: Delete has already turned the record's slot into a hole.
// A caller that drops the returned pointer frees the record.
TNxFileHashInfoPtr TNxFileHashList::Detach(TNxFileHashInfo* AInfo) {
  (AInfo->FPrev ? AInfo->FPrev->FNext : FHead) = AInfo->FNext;
  (AInfo->FNext ? AInfo->FNext->FPrev : FTail) = AInfo->FPrev;
  AInfo->FPrev = AInfo->FNext = nullptr;
  FIndex.Erase(AInfo->FHashCode, AInfo);
  AInfo->FContainer = nullptr;
  return TNxFileHashInfoPtr(AInfo);
}

void TNxFileHashList::Reindex(TNxFileHashInfo* AInfo, std::uint32_t AOldHashCode) {
  FIndex.Erase(AOldHashCode, AInfo);
  FIndex.Insert(AInfo->FHashCode, AInfo);
}

void TNxFileHashList::AppendOrdered(TNxFileHashInfo* AInfo) {
  // The stored slot lets Delete find the record in FList without a search.
  AInfo->FOrderedIndex = FList.size();
  FList.push_back(AInfo);
}

void TNxFileHashList::CompactOrdered() {
  // Null entries are holes left by Delete; erasing them shifts positions, so every FOrderedIndex
  // is renumbered.
  if (FListHoles == 0) return;
  std::erase(FList, nullptr);
  for (std::size_t i = 0; i < FList.size(); ++i) FList[i]->FOrderedIndex = i;
  FListHoles = 0;
}

// A size of -1 stays as "unknown" when ResolvePath does not supply one.
TNxFileHashInfoPtr TNxFileHashList::NewRecord(const std::string& AFile, std::int64_t AOffset,
                                              std::int64_t ABlockSize) const {
  std::string fullName;
  std::int64_t size = -1;
  const TPathType type = ResolvePath(AFile, true, fullName, size);
  return std::make_unique<TNxFileHashInfo>(AFile, fullName, type, size, AOffset, ABlockSize);
}

// --- adding ---------------------------------------------------------------------------

bool TNxFileHashList::Add(const std::string& AFile, TNxFileHashInfo*& AFileInfo, std::int64_t AOffset,
                          std::int64_t ALength) {
  std::string fullName;
  std::int64_t size = -1;
  const TPathType type = ResolvePath(AFile, true, fullName, size);
  return Add(AFile, fullName, size, type, AFileInfo, AOffset, ALength);
}

bool TNxFileHashList::Add(const std::string& AFile, const std::string& AFullPath, std::int64_t ASize,
                          TPathType APathType, TNxFileHashInfo*& AFileInfo, std::int64_t AOffset,
                          std::int64_t ALength) {
  AFileInfo = nullptr;
  // An unresolved path is kept only while missing paths are to be kept; a resolved one
  // needs both names.
  const bool accepted = APathType == pthUnknown ? FIgnorePathNotExist : !AFile.empty() && !AFullPath.empty();
  if (!accepted) return false;
  // Duplicates are judged by the resolved full path, so two captions that resolve to the same path
  // give only one record.
  if (IsDuplicate(FileHashCode(AFullPath, AOffset, ALength), AFullPath, AOffset, ALength)) return false;
  auto record = std::make_unique<TNxFileHashInfo>(AFile, AFullPath, APathType, ASize, AOffset, ALength);
  // get() runs before Attach moves the pointer away; the raw pointer stays valid once the list
  // owns the record.
  AppendOrdered(record.get());
  AFileInfo = Attach(std::move(record));
  return true;
}

bool TNxFileHashList::Add(TNxFileHashInfoPtr& AFile) {
  // A null record, or one that already belongs to a list, is refused and stays with the caller.
  if (!AFile || AFile->FContainer) return false;
  if (IsDuplicate(AFile->FHashCode, AFile->FFileName, AFile->FOffset, AFile->FBlockSize)) return false;
  AppendOrdered(AFile.get());
  Attach(std::move(AFile));
  return true;
}

int TNxFileHashList::Add(const std::vector<std::string>& AFiles, std::vector<TNxFileHashInfo*>* AAdded,
                         bool ASorted) {
  // Returns before opening an update, so empty input raises no statistics event.
  if (AFiles.empty()) return 0;
  // The whole batch raises one statistics event.
  TStatisticsUpdate update(*this);
  if (ASorted && Count() > 0) return AddSortedMerge(AFiles, AAdded);
  int added = 0;
  for (const std::string& file : AFiles) {
    TNxFileHashInfo* info = nullptr;
    if (ASorted) {  // an empty queue takes the names as they come, without duplicate tests
      auto record = NewRecord(file, 0, 0);
      AppendOrdered(record.get());
      info = Attach(std::move(record));
    } else if (!Add(file, info)) {
      continue;
    }
    ++added;
    if (AAdded) AAdded->push_back(info);
  }
  return added;
}

// Merged names keep sorted order only in FList; the linked queue order still gets them in append
// order. Example: FList [b, d] and AFiles [a, d, e]: a comes before b and is added; d matches d
// and is skipped; e is added after d. The result is [a, b, d, e], and 2 records are added.
int TNxFileHashList::AddSortedMerge(const std::vector<std::string>& AFiles, std::vector<TNxFileHashInfo*>* AAdded) {
  // One pass over both ordered sequences: the same result as inserting each name at its
  // place in the ordered list, without moving the list's tail for every insertion.
  CompactOrdered();
  std::vector<TNxFileHashInfo*> merged;
  merged.reserve(FList.size() + AFiles.size());
  std::size_t j = 0;
  int added = 0;
  for (const std::string& file : AFiles) {
    int order = 1;
    while (j < FList.size() && (order = CompareFileNames(file, FList[j]->FFileName)) > 0) merged.push_back(FList[j++]);
    if (j < FList.size() && order == 0) continue;  // already queued
    auto record = NewRecord(file, 0, 0);
    merged.push_back(record.get());
    TNxFileHashInfo* info = Attach(std::move(record));
    ++added;
    if (AAdded) AAdded->push_back(info);
  }
  // Copies the queued records that sort after the last name.
  merged.insert(merged.end(), FList.begin() + static_cast<std::ptrdiff_t>(j), FList.end());
  FList = std::move(merged);
  // Positions have shifted, so every stored slot is renumbered.
  for (std::size_t i = 0; i < FList.size(); ++i) FList[i]->FOrderedIndex = i;
  return added;
}

bool TNxFileHashList::Add(TNxFileHashInfoList& AFileList, std::vector<TNxFileHashInfo*>* AAdded,
                          std::vector<TNxFileHashInfo*>* AUpdated) {
  TStatisticsUpdate update(*this);
  bool changed = false;
  for (TNxFileHashInfoPtr& loaded : AFileList) {
    if (!loaded) continue;
    if (loaded->FPathType == pthUnknown && !FIgnorePathNotExist) continue;
    TNxFileHashInfo* existing = Find(loaded.get());
    // The loaded record is already in this queue; release keeps AFileList.clear from freeing a
    // record the queue owns.
    if (existing == loaded.get()) {
      loaded.release();  // already ours
      continue;
    }
    if (existing) {
      bool updated = false;
      for (const INxDigest& d : *loaded->Digests()) {
        const INxDigest own = existing->GetDigest(d->Algorithm());
        // Only absent or different digests are set. The update flag builds up with "or", so a
        // later SetDigest that returns null does not undo an earlier change.
        if (!own || !own->SameDigest(*d)) updated = existing->SetDigest(d) != nullptr || updated;
      }
      // Comparison digests can be absent, unlike Digests(), which never returns null.
      if (loaded->FComparisonDigests) {
        for (const INxDigest& d : *loaded->FComparisonDigests) {
          const INxDigest own = existing->GetComparisonDigest(d->Algorithm());
          if (!own || !own->SameDigest(*d)) updated = existing->SetComparisonDigest(d) != nullptr || updated;
        }
      }
      // The list's algorithms must be computed for its digests to be compared; without
      // them a record queued before (or cleared) would never be checked against the list.
      const TNxHashes request = existing->RequestHashes() | loaded->RequestHashes();
      if (request != existing->RequestHashes()) {
        existing->SetRequestHashes(request);
        updated = true;
      }
      if (updated) {
        changed = true;
        if (AUpdated) AUpdated->push_back(existing);
      }
      continue;
    }
    // The pointer is taken before Add, because a successful Add empties loaded.
    TNxFileHashInfo* raw = loaded.get();
    if (Add(loaded)) {
      changed = true;
      if (AAdded) AAdded->push_back(raw);
    }
  }
  AFileList.clear();  // frees everything that was not taken over
  return changed;
}

// --- removal --------------------------------------------------------------------------

void TNxFileHashList::FreeRecords(std::vector<TNxFileHashInfo*> ARecords) {
  // Declared static and given the records by value, so it can run on the disposal thread without
  // touching the list.
  for (TNxFileHashInfo* r : ARecords) {
    if (!r) continue;  // a hole of the ordered list
    // The statistics were emptied as a whole; the record must not reach back into them.
    r->FOwner = r->FContainer = nullptr;
    delete r;
  }
}

void TNxFileHashList::Clear() {
  // Raising the removal count warns holders of record pointers that those pointers may now name
  // freed memory.
  ++FRemovals;
  BeginStatisticsUpdate();
  // Every record is in the ordered list (and only there once); freeing a million of them
  // takes the better part of a second, which the window's thread should not wait for.
  std::vector<TNxFileHashInfo*> records = std::move(FList);
  // A moved-from vector is only in a valid but unspecified state; assigning {} makes sure it is
  // empty.
  FList = {};
  FHead = FTail = nullptr;
  FListHoles = 0;
  FIndex.Clear();
  FQueuedCount = 0;
  FStatistics = {};
  // Assigning a new thread to a joinable FDisposal would terminate, so the previous disposal must
  // finish first.
  if (FDisposal.joinable()) FDisposal.join();  // one clearing at a time
  // Fewer than 16384 records are freed here on the calling thread.
  if (records.size() >= BackgroundFreeCount) {
    try {
      FDisposal = std::thread(&TNxFileHashList::FreeRecords, std::move(records));
    } catch (const std::system_error&) {
      FreeRecords(std::move(records));  // no thread to be had: free them here
    }
  } else {
    FreeRecords(std::move(records));
  }
  EndStatisticsUpdate();
}

// Only records of this list count. OnFileRemove runs while the record is still linked and indexed.
void TNxFileHashList::Delete(TNxFileHashInfo* AInfo) {
  if (!AInfo || AInfo->FContainer != this) return;
  ++FRemovals;
  if (OnFileRemove) OnFileRemove(*this, *AInfo);
  FList[AInfo->FOrderedIndex] = nullptr;
  // Compacting once holes make up half the list keeps each removal constant on average.
  if (++FListHoles > FList.size() / 2) CompactOrdered();
  Detach(AInfo);  // the returned owner frees the record
}

void TNxFileHashList::Delete(const std::vector<TNxFileHashInfo*>& AInfos) {
  // Gives one statistics report for the batch.
  TStatisticsUpdate update(*this);
  for (TNxFileHashInfo* info : AInfos) Delete(info);
}

// Appends in queue order; AList is not cleared first.
void TNxFileHashList::CopyToList(std::vector<TNxFileHashInfo*>& AList) const {
  for (TNxFileHashInfo* r : *this) AList.push_back(r);
}

// --- lookup ---------------------------------------------------------------------------

TNxFileHashInfo* TNxFileHashList::Find(const std::string& AFile, std::int64_t AOffset, std::int64_t ALength) const {
  // The index does not keep queue order, so the record with the lowest sequence (the earliest
  // added) wins.
  TNxFileHashInfo* best = nullptr;
  FIndex.ForEach(FileHashCode(AFile, AOffset, ALength), [&](TNxFileHashInfo* r) {
    if (r->FOffset == AOffset && r->FBlockSize == ALength && SameFileName(r->FFileName, AFile) &&
        (!best || r->FSequence < best->FSequence))
      best = r;
  });
  return best;
}

TNxFileHashInfo* TNxFileHashList::Find(const TNxFileHashInfo* AFile) const {
  if (!AFile) return nullptr;
  TNxFileHashInfo* best = Find(AFile->FFileName, AFile->FOffset, AFile->FBlockSize);
  // AFile counts only when this list owns it; a loaded record that is not yet added can only lead
  // to its twin.
  if (AFile->FContainer == this && (!best || AFile->FSequence < best->FSequence))
    return const_cast<TNxFileHashInfo*>(AFile);
  return best;
}

namespace {

// The algorithms still to compute for a queued record, or none.
TNxHashes RequestFor(const TNxFileHashInfo& AInfo, TNxHashes AHashes, bool AForce) {
  // The record's own request comes first; the caller's hashes are used only when that gives no
  // work. Example: the record requests {MD5} and already has an MD5 digest, with no forcing, so it
  // falls back to AHashes {SHA1}, which yields {SHA1} when no SHA1 digest exists.
  TNxHashes request;
  if (!AInfo.RequestHashes().Empty()) {
    if (AForce)
      request = AInfo.RequestHashes();
    else
      AInfo.DigestsMissing(AInfo.RequestHashes(), request);
  }
  if (request.Empty()) {
    if (AForce)
      request = AHashes;
    else
      AInfo.DigestsMissing(AHashes, request);
  }
  return request;
}

// The first queued record from AFrom on that still has work, with that work.
TNxFileHashInfo* SearchQueued(TNxFileHashInfo* AFrom, TNxHashes AHashes, TNxHashes& ARequestHashes, bool AForce) {
  // Records without work are passed over but stay queued.
  for (TNxFileHashInfo* r = AFrom; r; r = r->NextFile()) {
    if (!r->Queued()) continue;
    ARequestHashes = RequestFor(*r, AHashes, AForce);
    if (!ARequestHashes.Empty()) return r;
  }
  // A null result always comes with an empty request.
  ARequestHashes = {};
  return nullptr;
}

}  // namespace

TNxFileHashInfo* TNxFileHashList::NextQueuedFile(const TNxFileHashInfo* AInfo, TNxHashes AHashes,
                                                 TNxHashes& ARequestHashes, bool AForceCalculation) const {
  // Cleared first, so a null AInfo also leaves an empty request. The search starts after AInfo,
  // not at it.
  ARequestHashes = {};
  return AInfo ? SearchQueued(AInfo->FNext, AHashes, ARequestHashes, AForceCalculation) : nullptr;
}

TNxFileHashInfo* TNxFileHashList::FirstQueuedFile(TNxHashes AHashes, TNxHashes& ARequestHashes,
                                                  bool AForceCalculation) const {
  return SearchQueued(FHead, AHashes, ARequestHashes, AForceCalculation);
}

void TNxFileHashList::PrepareForCalculation(TNxHashes ARequestHashes, bool AForceCalculation) {
  BeginStatisticsUpdate();
  for (TNxFileHashInfo* r : *this) {
    TNxHashes missing;
    // Only sets the queued flag, never clears it: records with nothing missing keep their earlier
    // flag.
    if (AForceCalculation || r->DigestsMissing(ARequestHashes, missing) > 0) r->SetQueued(true);
    // Errors and canceled records go back to idle; complete ones keep their state.
    if (r->FStatus != fhsComplete) r->SetStatus(fhsIdle);
  }
  EndStatisticsUpdate();
}
