#pragma once
// The file queue: owns its records in queue order, refuses duplicates (found through
// an index of name hash codes, so a queue of a million items never scans itself),
// keeps running statistics for the result filters and raises events for the view.

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "uFileHashInfo.h"
#include "uRecordIndex.h"

struct TNxFileHashListStatistics {
  int Canceled = 0;
  int Errors = 0;
  int FileNotFound = 0;
  int Match = 0;
  int NoMatch = 0;
  friend bool operator==(const TNxFileHashListStatistics&, const TNxFileHashListStatistics&) = default;
};

using TNxFileHashInfoPtr = std::unique_ptr<TNxFileHashInfo>;
using TNxFileHashInfoList = std::vector<TNxFileHashInfoPtr>;

class TNxFileHashList {
 public:
  using TNxFileHashListEvent = std::function<void(TNxFileHashList& ASender, TNxFileHashInfo& AFileInfo)>;
  using TNxFileHashInfoStatusChangeEvent =
      std::function<void(TNxFileHashList& ASender, TNxFileHashInfo& AFileInfo, TFileHashStatus AOldStatus)>;
  using TNotifyEvent = std::function<void(TNxFileHashList& ASender)>;

  TNxFileHashList() = default;
  ~TNxFileHashList();
  TNxFileHashList(const TNxFileHashList&) = delete;
  TNxFileHashList& operator=(const TNxFileHashList&) = delete;

  // Resolves AFile (with expansion) and adds it unless it is a duplicate.
  bool Add(const std::string& AFile, TNxFileHashInfo*& AFileInfo, std::int64_t AOffset = 0, std::int64_t ALength = 0);
  bool Add(const std::string& AFile, const std::string& AFullPath, std::int64_t ASize, TPathType APathType,
           TNxFileHashInfo*& AFileInfo, std::int64_t AOffset = 0, std::int64_t ALength = 0);
  // Takes the record over on success (AFile becomes empty); a refused one stays with the caller.
  bool Add(TNxFileHashInfoPtr& AFile);
  // Adds names, ASorted: AFiles ascending by ASCII case-insensitive name, merged with the
  // queue's ordered list. Returns the number added and appends them to AAdded.
  int Add(const std::vector<std::string>& AFiles, std::vector<TNxFileHashInfo*>* AAdded, bool ASorted);
  // Merges loaded records: new ones are taken over, known ones lend their digests to the
  // queued record. AFileList is left empty. True when anything was added or updated.
  bool Add(TNxFileHashInfoList& AFileList, std::vector<TNxFileHashInfo*>* AAdded,
           std::vector<TNxFileHashInfo*>* AUpdated);

  // Empties the queue at once; a large queue's records are freed on a thread of their own.
  void Clear();
  void CopyToList(std::vector<TNxFileHashInfo*>& AList) const;
  int Count() const { return static_cast<int>(FList.size() - FListHoles); }
  // Removes and frees the record; constant time apart from the view's handlers.
  void Delete(TNxFileHashInfo* AInfo);
  // Removes many records with one statistics update.
  void Delete(const std::vector<TNxFileHashInfo*>& AInfos);
  TNxFileHashInfo* Find(const std::string& AFile, std::int64_t AOffset, std::int64_t ALength) const;
  // AFile itself when it comes first in queue order, else the first record naming the same item.
  TNxFileHashInfo* Find(const TNxFileHashInfo* AFile) const;
  TNxFileHashInfo* FirstFile() const { return FHead; }
  TNxFileHashInfo* LastFile() const { return FTail; }

  TNxFileHashInfo* FirstQueuedFile(TNxHashes AHashes, TNxHashes& ARequestHashes, bool AForceCalculation) const;
  TNxFileHashInfo* FirstQueuedFile(TNxHashes& ARequestHashes, bool AForceCalculation) const {
    return FirstQueuedFile({}, ARequestHashes, AForceCalculation);
  }
  TNxFileHashInfo* NextQueuedFile(const TNxFileHashInfo* AInfo, TNxHashes AHashes, TNxHashes& ARequestHashes,
                                  bool AForceCalculation) const;
  TNxFileHashInfo* NextQueuedFile(const TNxFileHashInfo* AInfo, TNxHashes& ARequestHashes,
                                  bool AForceCalculation) const {
    return NextQueuedFile(AInfo, {}, ARequestHashes, AForceCalculation);
  }

  void PrepareForCalculation(TNxHashes ARequestHashes, bool AForceCalculation);
  // Moves the record between statistics buckets without raising OnFileStatusChange.
  bool UpdateFileInfoStatus(TNxFileHashInfo* AFileInfo, TFileHashStatus AStatus);

  void BeginStatisticsUpdate() { ++FUpdatingStatistics; }
  void EndStatisticsUpdate();
  // Begin and end of a statistics update for one scope.
  class TStatisticsUpdate {
   public:
    explicit TStatisticsUpdate(TNxFileHashList& AList) : FList(AList) { FList.BeginStatisticsUpdate(); }
    ~TStatisticsUpdate() { FList.EndStatisticsUpdate(); }
    TStatisticsUpdate(const TStatisticsUpdate&) = delete;
    TStatisticsUpdate& operator=(const TStatisticsUpdate&) = delete;

   private:
    TNxFileHashList& FList;
  };

  bool IgnorePathNotExist() const { return FIgnorePathNotExist; }
  void SetIgnorePathNotExist(bool AValue) { FIgnorePathNotExist = AValue; }
  int QueuedCount() const { return FQueuedCount; }
  // Grows with every removal (Delete, Clear): a record pointer kept from before a change
  // of this number may name freed memory.
  std::uint64_t Removals() const { return FRemovals; }
  const TNxFileHashListStatistics& Statistics() const { return FStatistics; }

  TNxFileHashListEvent OnFileAdded;
  TNxFileHashListEvent OnFileRemove;
  TNxFileHashInfoStatusChangeEvent OnFileStatusChange;
  TNotifyEvent OnUpdateStatistics;

  class iterator {
   public:
    explicit iterator(TNxFileHashInfo* AInfo) : FInfo(AInfo) {}
    TNxFileHashInfo* operator*() const { return FInfo; }
    iterator& operator++() {
      FInfo = FInfo->NextFile();
      return *this;
    }
    bool operator!=(const iterator& AOther) const { return FInfo != AOther.FInfo; }

   private:
    TNxFileHashInfo* FInfo;
  };
  iterator begin() const { return iterator(FHead); }
  iterator end() const { return iterator(nullptr); }

 private:
  friend class TNxFileHashInfo;
  void AddToStatistics(const TNxFileHashInfo& AInfo);
  void RemoveFromStatistics(const TNxFileHashInfo& AInfo);
  void CountQueued(bool AQueued);
  void CountMatchChange(TNxFileDigestMatch AOld, TNxFileDigestMatch ANew);
  void RaiseUpdateStatistics();
  bool IsDuplicate(std::uint32_t AHashCode, const std::string& AFileName, std::int64_t AOffset,
                   std::int64_t ABlockSize) const;
  // Links the record into the queue order and the index and takes ownership; the
  // ordered list is the caller's business.
  TNxFileHashInfo* Attach(TNxFileHashInfoPtr AInfo);
  TNxFileHashInfoPtr Detach(TNxFileHashInfo* AInfo);
  void Reindex(TNxFileHashInfo* AInfo, std::uint32_t AOldHashCode);
  TNxFileHashInfoPtr NewRecord(const std::string& AFile, std::int64_t AOffset, std::int64_t ABlockSize) const;
  void AppendOrdered(TNxFileHashInfo* AInfo);
  // Closes the holes that removals leave in the ordered list.
  void CompactOrdered();
  int AddSortedMerge(const std::vector<std::string>& AFiles, std::vector<TNxFileHashInfo*>* AAdded);
  static void FreeRecords(std::vector<TNxFileHashInfo*> ARecords);
  static constexpr std::size_t BackgroundFreeCount = 16384;

  TNxFileHashInfo* FHead = nullptr;
  TNxFileHashInfo* FTail = nullptr;
  std::uint64_t FNextSequence = 0;
  std::uint64_t FRemovals = 0;
  // Every record once; sorted insertions merge into it. A removal leaves a hole (null)
  // that the next merge or a later compaction closes, so removing is not a linear search.
  std::vector<TNxFileHashInfo*> FList;
  std::size_t FListHoles = 0;
  TRecordIndex<TNxFileHashInfo> FIndex;
  int FQueuedCount = 0;
  TNxFileHashListStatistics FStatistics;
  int FUpdatingStatistics = 0;
  bool FIgnorePathNotExist = true;
  std::thread FDisposal;  // frees what the last Clear took out of a large queue
};
