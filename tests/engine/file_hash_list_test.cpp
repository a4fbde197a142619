// The queue: duplicates, statistics, resets, the queue search, bulk adds and merges.

#include <gtest/gtest.h>

#include <algorithm>

#include "TempFiles.h"
#include "uFileHashList.h"
#include "uHash.h"
#include "uText.h"

namespace {

// Hashes the whole text in one call, so the same text always gives equal digests, whether a test
// uses them as computed digests or as comparison digests.
INxDigest DigestOf(TNxHash AHash, const std::string& AText) {
  return CreateHashAlgorithm(AHash)->HashFull(AText.data(), AText.size());
}

// Collects each record's caption in the order the list iterates them, which is the queue order of
// adding. For records added by path, the caption is that full path, as the expectations below
// show.
std::vector<std::string> QueueNames(const TNxFileHashList& AList) {
  std::vector<std::string> names;
  for (TNxFileHashInfo* r : AList) names.push_back(r->FileCaption());
  return names;
}

// Windows file systems ignore the case of ASCII letters; POSIX ones do not.
#if defined(_WIN32)
constexpr bool NamesIgnoreCase = true;
#else
constexpr bool NamesIgnoreCase = false;
#endif

// Each test gets a fresh temporary folder and an empty queue. Members are destroyed in reverse
// order, so List goes before Files.
class FileHashList : public testing::Test {
 protected:
  TTempFiles Files;
  TNxFileHashList List;
};

// Add returns true only for a new record and points info at it. A record is identified by its name
// together with its offset and length.
TEST_F(FileHashList, DuplicatesAreTheSameNameOffsetAndBlock) {
  const std::string a = Files.Write("a.txt", "abc");
  const std::string nonAscii = Files.Write("\xC3\xA9t\xC3\xA9.txt", "x");  // été.txt
  TNxFileHashInfo* info = nullptr;
  EXPECT_TRUE(List.Add(a, info));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->FilePathType(), pthDos);
  EXPECT_EQ(info->FileSize(), 3);
  EXPECT_EQ(info->Status(), fhsIdle);

  struct Row {
    std::string name;
    std::int64_t offset, length;
    bool added;
  };
  std::string upper = a;
  // Upper-cases only the last five characters, ".../a.txt" becoming ".../A.TXT", so the temporary
  // root keeps its spelling and only the file name differs in case.
  std::transform(upper.end() - 5, upper.end(), upper.end() - 5, [](char c) { return static_cast<char>(std::toupper(c)); });
  const Row rows[] = {
      {a, 0, 0, false},           {upper, 0, 0, !NamesIgnoreCase},
      {a, 100, 50, true},         {a, 100, 50, false},   // a block is an item of its own, once
      {a, 100, 0, true},          {a, 0, 50, true},
      {nonAscii, 0, 0, true},
  };
  for (const Row& r : rows) EXPECT_EQ(List.Add(r.name, info, r.offset, r.length), r.added) << r.name << " " << r.offset;
  // Trace: "a" itself, then the block at 100+50, the block at 100+0, the block at 0+50 and the
  // non-ASCII name make five. The upper-case name is a sixth only where names keep their case.
  EXPECT_EQ(List.Count(), NamesIgnoreCase ? 5 : 6);

  // Letters outside ASCII are not folded: É differs from é (the name need not exist).
  EXPECT_TRUE(List.Add(Files.Path("\xC3\x89t\xC3\xA9.txt"), info));
  // Find needs an exact offset and length: the same file and offset with length 51 is another
  // block, so the second lookup fails.
  EXPECT_NE(List.Find(a, 100, 50), nullptr);
  EXPECT_EQ(List.Find(a, 100, 51), nullptr);
}

// A missing file is still queued while missing paths are ignored, which the list does by default.
// The record keeps the name as given, with no size and no path type, and the statistics count it.
TEST_F(FileHashList, MissingFilesAreKeptAsErrorsOrRefused) {
  TNxFileHashInfo* info = nullptr;
  ASSERT_TRUE(List.Add(Files.Path("missing.bin"), info));
  EXPECT_EQ(info->Status(), fhsErrorFileNotExist);
  EXPECT_EQ(info->FileSize(), -1);
  EXPECT_EQ(info->FilePathType(), pthUnknown);
  EXPECT_EQ(info->FileName(), Files.Path("missing.bin"));
  EXPECT_EQ(List.Statistics(), (TNxFileHashListStatistics{0, 1, 1, 0, 0}));

  // Once missing paths are no longer ignored, Add refuses the name and clears info rather than
  // leaving it on an earlier record.
  List.SetIgnorePathNotExist(false);
  EXPECT_FALSE(List.Add(Files.Path("also-missing.bin"), info));
  EXPECT_EQ(info, nullptr);

  // Once the file appears, a digest reset resolves it again.
  TNxFileHashInfo* first = List.FirstFile();
  Files.Write("missing.bin", "now here");
  // Resetting the digests looks the file up again. "now here" is 8 bytes, so the size becomes 8
  // and the record no longer counts as missing.
  first->Reset({fhirDigests});
  EXPECT_EQ(first->Status(), fhsIdle);
  EXPECT_EQ(first->FileSize(), 8);
  EXPECT_EQ(List.Statistics(), TNxFileHashListStatistics{});
  EXPECT_FALSE(List.Add(Files.Path("missing.bin"), info)) << "the resolved record is found by its new name";
}

// A record queued before its name was looked up takes what the look-up found later; the
// run's own word on a record it has reached stands.
TEST_F(FileHashList, AProbePendingRecordTakesWhatItsLookUpFound) {
  // Each row gives the status the run set before the look-up answered, the answer (type and size),
  // and the status, type, size and not-found count that must follow.
  const struct {
    const char* Name;
    TFileHashStatus Before;
    TPathType Found;
    std::int64_t Size;
    TFileHashStatus After;
    TPathType Type;
    std::int64_t SizeAfter;
    int NotFound;
  } cases[] = {
      {"present", fhsIdle, pthDos, 8, fhsIdle, pthDos, 8, 0},
      {"missing", fhsIdle, pthUnknown, -1, fhsErrorFileNotExist, pthUnknown, -1, 1},
      {"missing, the run failed to open it first", fhsErrorCannotOpenFile, pthUnknown, -1, fhsErrorCannotOpenFile,
       pthUnknown, -1, 0},
      {"present, being hashed", fhsInProgress, pthDos, 8, fhsInProgress, pthDos, -1, 0},
      {"missing, being hashed", fhsInProgress, pthUnknown, -1, fhsInProgress, pthDos, -1, 0},
      {"present, hashed", fhsComplete, pthDos, 8, fhsComplete, pthDos, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TNxFileHashList list;
    // The record starts with size -1 and is marked as awaiting its look-up before it is queued, as
    // a record queued ahead of its look-up would be.
    auto record = std::make_unique<TNxFileHashInfo>("a.bin", Files.Path("a.bin"), pthDos, -1, 0, 0);
    record->SetProbePending();
    TNxFileHashInfo* info = record.get();
    ASSERT_TRUE(list.Add(record));
    // The status is set before the answer arrives, standing for how far the run had got when the
    // look-up finished.
    info->SetStatus(c.Before);
    info->TakeProbe(c.Found, Files.Path("a.bin"), c.Size);
    EXPECT_FALSE(info->ProbePending());
    EXPECT_EQ(info->Status(), c.After);
    EXPECT_EQ(info->FilePathType(), c.Type);
    EXPECT_EQ(info->FileSize(), c.SizeAfter);
    // Only an idle record whose look-up found nothing becomes not-found and is counted. A record
    // the run already failed to open, or is hashing, keeps the run's status. A record being hashed
    // keeps type pthDos and size -1 even when the look-up finds the file.
    EXPECT_EQ(list.Statistics().FileNotFound, c.NotFound);
    // Taken once: a second answer changes nothing.
    info->TakeProbe(pthUnknown, {}, -1);
    EXPECT_EQ(info->Status(), c.After);
  }

  // A name that resolved to another spelling is found by it, and refused as a duplicate.
  auto record = std::make_unique<TNxFileHashInfo>("dev", "dev", pthDos, -1, 0, 0);
  // The record is queued under "dev" and its look-up reports a different full path, so the answer
  // renames it in the list's index.
  record->SetProbePending();
  TNxFileHashInfo* info = record.get();
  ASSERT_TRUE(List.Add(record));
  info->TakeProbe(pthDos, Files.Path("resolved.bin"), 3);
  EXPECT_EQ(List.Find(Files.Path("resolved.bin"), 0, 0), info);
  EXPECT_EQ(List.Find("dev", 0, 0), nullptr);
  auto again = std::make_unique<TNxFileHashInfo>("x", Files.Path("resolved.bin"), pthDos, 3, 0, 0);
  // A new record for the resolved path is refused, because the index now holds the renamed record
  // under that path.
  EXPECT_FALSE(List.Add(again));

  // Every removal moves the count a kept record pointer is checked against.
  const std::uint64_t removals = List.Removals();
  // Delete and Clear each raise Removals. Code that keeps a record pointer can compare this
  // counter to learn that the pointer may no longer be valid.
  List.Delete(info);
  EXPECT_GT(List.Removals(), removals);
  const std::uint64_t afterDelete = List.Removals();
  List.Clear();
  EXPECT_GT(List.Removals(), afterDelete);
}

TEST_F(FileHashList, MatchStatisticsFollowDigestsAndReset) {
  TNxFileHashInfo* info = nullptr;
  ASSERT_TRUE(List.Add(Files.Write("f", "abc"), info));
  int updates = 0;
  List.OnUpdateStatistics = [&](TNxFileHashList&) { ++updates; };

  // Two comparison digests, but no computed digests yet, so there is nothing to compare: the
  // status is unavailable.
  info->SetComparisonDigest(DigestOf(hshSha1, "abc"));
  info->SetComparisonDigest(DigestOf(hshSha256, "abc"));
  EXPECT_EQ(info->GetDigestsMatchStatus(), fdmUnavailable);
  info->SetDigest(DigestOf(hshSha1, "abc"));
  // Only SHA-1 has been computed and it matches. The uncomputed SHA-256 does not count against the
  // result, so the record is all-match and counted once in Match.
  EXPECT_EQ(info->GetDigestsMatchStatus(), fdmAllMatch);
  EXPECT_EQ(List.Statistics().Match, 1);
  // The SHA-256 of "abd" differs from that of "abc", so the record moves from Match to NoMatch.
  // SHA-1 still compares equal, and MD5 is undefined because neither side holds it.
  info->SetDigest(DigestOf(hshSha256, "abd"));
  EXPECT_EQ(info->GetDigestsMatchStatus(), fdmContainsUnmatch);
  EXPECT_EQ(List.Statistics().Match, 0);
  EXPECT_EQ(List.Statistics().NoMatch, 1);
  EXPECT_EQ(info->CompareDigests(hshSha1), dcrEqual);
  EXPECT_EQ(info->CompareDigests(hshMd5), dcrUndefined);
  EXPECT_GE(updates, 2);

  // Sets requested hashes and a completed status first, so the reset below is seen clearing
  // requests, comparison results and status as well as both kinds of digests.
  info->SetRequestHashes({hshSha1, hshSha256});
  List.UpdateFileInfoStatus(info, fhsComplete);
  info->Reset({fhirDigests, fhirComparisonDigests});
  EXPECT_FALSE(info->HasDigestValues());
  EXPECT_FALSE(info->HasComparisonDigestValues());
  EXPECT_TRUE(info->RequestHashes().Empty());
  EXPECT_EQ(info->ComparisonResults(), nullptr);
  EXPECT_EQ(info->Status(), fhsIdle);
  EXPECT_EQ(List.Statistics(), TNxFileHashListStatistics{});
}

TEST_F(FileHashList, ADetachedCopyKeepsItsDigestsWhenTheRecordChanges) {
  TNxFileHashInfo* info = nullptr;
  ASSERT_TRUE(List.Add(Files.Write("f", "abc"), info));
  // A copy taken before any digest still carries the name.
  const std::unique_ptr<TNxFileHashInfo> bare = DetachedCopy(*info);
  EXPECT_EQ(bare->FileName(), info->FileName());
  info->SetDigest(DigestOf(hshSha1, "abc"));
  // The copy taken after hashing keeps its SHA-1 value and size 3 after the original's digests are
  // reset, so it holds its own values.
  const std::unique_ptr<TNxFileHashInfo> copy = DetachedCopy(*info);
  info->Reset({fhirDigests});
  ASSERT_NE(copy->GetDigest(hshSha1), nullptr);
  EXPECT_EQ(copy->GetDigest(hshSha1)->AsString(dotHexUpperCase), DigestOf(hshSha1, "abc")->AsString(dotHexUpperCase));
  EXPECT_EQ(copy->FileSize(), 3);
}

TEST_F(FileHashList, StatusChangesRaiseEventsAndMoveCounters) {
  TNxFileHashInfo* info = nullptr;
  ASSERT_TRUE(List.Add(Files.Write("f", "abc"), info));
  std::vector<TFileHashStatus> olds;
  List.OnFileStatusChange = [&](TNxFileHashList&, TNxFileHashInfo&, TFileHashStatus AOld) { olds.push_back(AOld); };
  // SetStatus reports each change with the old status: idle, then canceled. The open error is
  // counted in the statistics until the direct update to complete clears it.
  info->SetStatus(fhsCanceled);
  info->SetStatus(fhsErrorCannotOpenFile);
  EXPECT_EQ(List.Statistics(), (TNxFileHashListStatistics{0, 1, 0, 0, 0}));
  List.UpdateFileInfoStatus(info, fhsComplete);  // the direct form raises no status event
  EXPECT_EQ(olds, (std::vector<TFileHashStatus>{fhsIdle, fhsCanceled}));
  EXPECT_EQ(List.Statistics(), TNxFileHashListStatistics{});

  EXPECT_EQ(List.QueuedCount(), 1);
  // Unqueuing twice lowers QueuedCount only once, from 1 to 0.
  info->SetQueued(false);
  info->SetQueued(false);
  EXPECT_EQ(List.QueuedCount(), 0);

  int removed = 0;
  List.OnFileRemove = [&](TNxFileHashList&, TNxFileHashInfo&) { ++removed; };
  // Deleting raises OnFileRemove once. It also takes the record's share out of the statistics,
  // whatever status the record had.
  info->SetStatus(fhsCanceled);
  List.Delete(info);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.Statistics(), TNxFileHashListStatistics{});
}

TEST_F(FileHashList, QueueSearchSkipsCompleteRecordsUnlessForced) {
  TNxFileHashInfo *a = nullptr, *b = nullptr, *c = nullptr;
  ASSERT_TRUE(List.Add(Files.Write("a", "1"), a));
  ASSERT_TRUE(List.Add(Files.Write("b", "2"), b));
  ASSERT_TRUE(List.Add(Files.Write("c", "3"), c));
  // Record a already holds MD5, and b carries its own request for SHA-1.
  a->SetDigest(DigestOf(hshMd5, "1"));
  b->SetRequestHashes({hshSha1});

  TNxHashes request;
  // An unforced search skips a, since a has every requested digest, and stops at b with b's own
  // request in place of the default.
  EXPECT_EQ(List.FirstQueuedFile({hshMd5}, request, false), b) << "a has every requested digest";
  EXPECT_EQ(request, TNxHashes{hshSha1}) << "a record's own request comes first";
  EXPECT_EQ(List.NextQueuedFile(b, {hshMd5}, request, false), c);
  EXPECT_EQ(request, TNxHashes{hshMd5});
  // A forced search returns a even though a is complete.
  EXPECT_EQ(List.FirstQueuedFile({hshMd5}, request, true), a);
  EXPECT_EQ(request, TNxHashes{hshMd5});

  c->SetQueued(false);
  // With c unqueued, nothing follows b, and the request is cleared along with the null result.
  EXPECT_EQ(List.NextQueuedFile(b, {hshMd5}, request, false), nullptr);
  EXPECT_TRUE(request.Empty());

  List.UpdateFileInfoStatus(a, fhsComplete);
  List.UpdateFileInfoStatus(c, fhsCanceled);
  a->SetQueued(false);
  // Preparing a run puts c, which was canceled, back to idle and queued. Record a, complete and
  // unqueued, stays as it is because the run is not forced.
  List.PrepareForCalculation({hshMd5}, false);
  EXPECT_FALSE(a->Queued());
  EXPECT_TRUE(c->Queued());
  EXPECT_EQ(a->Status(), fhsComplete);
  EXPECT_EQ(c->Status(), fhsIdle);
}

TEST_F(FileHashList, SortedBulkAddMergesWithoutDuplicates) {
  std::vector<std::string> first{Files.Write("b", "b"), Files.Write("d", "d")};
  std::vector<TNxFileHashInfo*> added;
  // The third argument says the names arrive sorted. Both names are new, so both are added and
  // returned.
  EXPECT_EQ(List.Add(first, &added, true), 2);
  EXPECT_EQ(added.size(), 2u);

  // "B" is never written. It is kept as a missing file, or, where case is ignored, taken as the
  // queued "b". "d" is already queued.
  std::vector<std::string> second{Files.Write("a", "a"), Files.Path("B"), Files.Write("c", "c"), Files.Path("d"),
                                  Files.Write("e", "e")};
  added.clear();
  if (NamesIgnoreCase) {
    EXPECT_EQ(List.Add(second, &added, true), 3) << "names already queued (any ASCII case) are skipped";
    // New records go after the existing ones, in the order the names were handed in.
    EXPECT_EQ(QueueNames(List), (std::vector<std::string>{Files.Path("b"), Files.Path("d"), Files.Path("a"),
                                                          Files.Path("c"), Files.Path("e")}));
  } else {
    EXPECT_EQ(List.Add(second, &added, true), 4) << "B is another file than b";
    EXPECT_EQ(QueueNames(List), (std::vector<std::string>{Files.Path("b"), Files.Path("d"), Files.Path("a"),
                                                          Files.Path("B"), Files.Path("c"), Files.Path("e")}));
    // Both spellings are already queued here, so nothing is added.
    EXPECT_EQ(List.Add(std::vector<std::string>{Files.Path("B"), Files.Path("b")}, nullptr, true), 0);
  }
  // The ordered list stays sorted: a further merge still finds every name.
  EXPECT_EQ(List.Add(std::vector<std::string>{Files.Path("a"), Files.Path("c"), Files.Path("e")}, nullptr, true), 0);
  // With the sorted flag off, "a" is still found as a duplicate and only "f" is added.
  EXPECT_EQ(List.Add(std::vector<std::string>{Files.Path("a"), Files.Write("f", "f")}, nullptr, false), 1);
}

TEST_F(FileHashList, MergingLoadedRecords) {
  TNxFileHashInfo* queued = nullptr;
  const std::string f = Files.Write("f", "abc");
  ASSERT_TRUE(List.Add(f, queued));
  queued->SetDigest(DigestOf(hshSha1, "abc"));

  TNxFileHashInfoList loaded;
  // Loaded records are built from a name, an offset and a length. The first carries a comparison
  // digest for the already queued file.
  loaded.push_back(std::make_unique<TNxFileHashInfo>(f, 0, 0));
  loaded.back()->SetComparisonDigest(DigestOf(hshSha1, "abc"));
  loaded.push_back(std::make_unique<TNxFileHashInfo>(Files.Write("g", "g"), 0, 0));
  loaded.push_back(std::make_unique<TNxFileHashInfo>(Files.Path("gone"), 0, 0));
  std::vector<TNxFileHashInfo*> added, updated;
  // Add takes the records out of the loaded list. A loaded record for a queued file only updates
  // that record, here giving it a SHA-1 comparison that matches. The other two are added, "gone"
  // as a missing file.
  EXPECT_TRUE(List.Add(loaded, &added, &updated));
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(updated, std::vector<TNxFileHashInfo*>{queued});
  EXPECT_EQ(queued->GetDigestsMatchStatus(), fdmAllMatch);
  EXPECT_EQ(added.size(), 2u) << "a missing file is kept while IgnorePathNotExist is set";
  EXPECT_EQ(List.Statistics().Match, 1);

  // The same list once more changes nothing.
  loaded.push_back(std::make_unique<TNxFileHashInfo>(f, 0, 0));
  loaded.back()->SetComparisonDigest(DigestOf(hshSha1, "abc"));
  updated.clear();
  // Add returns false when nothing in the queue changed, as when the same comparison digest comes
  // in again.
  EXPECT_FALSE(List.Add(loaded, nullptr, &updated));
  EXPECT_TRUE(updated.empty());

  // A list in another algorithm asks for that one too, or its digest is never compared.
  loaded.push_back(std::make_unique<TNxFileHashInfo>(f, 0, 0));
  loaded.back()->SetComparisonDigest(DigestOf(hshMd5, "abc"));
  loaded.back()->SetRequestHashes({hshMd5});
  EXPECT_TRUE(List.Add(loaded, nullptr, nullptr));
  TNxHashes request;
  // The MD5 request from the loaded record now leads the queued record's own request. The search
  // returns it with MD5 even though SHA-1 is the default and already done.
  EXPECT_EQ(List.FirstQueuedFile({hshSha1}, request, false), queued);
  EXPECT_EQ(request, TNxHashes{hshMd5});

  List.SetIgnorePathNotExist(false);
  loaded.push_back(std::make_unique<TNxFileHashInfo>(Files.Path("gone too"), 0, 0));
  EXPECT_FALSE(List.Add(loaded, nullptr, nullptr));
  // The missing name is refused, so the queue keeps f, g and gone.
  EXPECT_EQ(List.Count(), 3);
}

TEST_F(FileHashList, BulkChangesRaiseStatisticsOnceAndRemovalKeepsTheOrder) {
  int updates = 0, removed = 0;
  List.OnUpdateStatistics = [&](TNxFileHashList&) { ++updates; };
  List.OnFileRemove = [&](TNxFileHashList&, TNxFileHashInfo&) { ++removed; };
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'j'; ++c) names.push_back(Files.Write(std::string(1, c), std::string(1, c)));
  std::vector<TNxFileHashInfo*> added;
  // The first sorted add into an empty queue raises the statistics event once for all ten names.
  ASSERT_EQ(List.Add(names, &added, true), 10);
  EXPECT_EQ(updates, 1) << "the sorted add into an empty queue";
  ASSERT_EQ(List.Add(std::vector<std::string>{Files.Write("k", "k"), Files.Write("l", "l")}, &added, true), 2);
  EXPECT_EQ(updates, 2) << "the sorted merge";

  TNxFileHashInfoList loaded;
  for (const char* name : {"m", "n", "o"}) loaded.push_back(std::make_unique<TNxFileHashInfo>(Files.Write(name, name), 0, 0));
  ASSERT_TRUE(List.Add(loaded, &added, nullptr));
  EXPECT_EQ(updates, 3) << "the merge of loaded records";

  // Every other record, then one alone: the queue order and the ordered list both stay whole.
  std::vector<TNxFileHashInfo*> everyOther;
  // The added records hold a to o in order. Even positions are a, c, e, g, i, k, m and o, which is
  // eight records removed in one call and one statistics event.
  for (std::size_t i = 0; i < added.size(); i += 2) everyOther.push_back(added[i]);
  List.Delete(everyOther);
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(removed, 8);
  // Position 1 is b. That leaves d, f, h, j, l and n.
  List.Delete(added[1]);
  EXPECT_EQ(List.Count(), 6);
  EXPECT_EQ(QueueNames(List), (std::vector<std::string>{Files.Path("d"), Files.Path("f"), Files.Path("h"),
                                                        Files.Path("j"), Files.Path("l"), Files.Path("n")}));
  // A later sorted merge takes back exactly the removed names, in order.
  std::vector<std::string> all = names;
  all.insert(all.end(), {Files.Path("k"), Files.Path("l")});
  // Of the twelve names a to l, five are still queued (d, f, h, j, l), so seven come back, giving
  // 6 + 7 = 13.
  EXPECT_EQ(List.Add(all, nullptr, true), 7);
  EXPECT_EQ(List.Count(), 13);
}

}  // namespace

TEST_F(FileHashList, ClearingALargeQueueEmptiesItAtOnce) {
  // Large enough for the records to be freed beside the caller, twice in a row, so a
  // second clearing meets the first one's still at work.
  const auto fill = [&] {
    TNxFileHashInfo* info = nullptr;
    for (int i = 0; i < 40000; ++i) {
      // The paths are never created on disk. Each record is given size 1 and a path type directly.
      ASSERT_TRUE(List.Add("f" + std::to_string(i), "/q/f" + std::to_string(i), 1, pthDos, info));
      // Every third record gets a SHA-1 comparison of "x". Its digest is "x" for odd i and "y" for
      // even i: i = 3 matches and i = 0 does not, so both counts are filled.
      if (i % 3 == 0) info->SetComparisonDigest(DigestOf(hshSha1, "x"));
      if (i % 3 == 0) info->SetDigest(DigestOf(hshSha1, i % 2 ? "x" : "y"));
      // Every fifth record is also put into an error status, so that counter is non-zero before
      // the clear as well.
      if (i % 5 == 0) List.UpdateFileInfoStatus(info, fhsErrorCannotOpenFile);
    }
  };
  fill();
  ASSERT_GT(List.Statistics().Match, 0);
  ASSERT_GT(List.Statistics().NoMatch, 0);
  int updates = 0;
  List.OnUpdateStatistics = [&](TNxFileHashList&) { ++updates; };
  List.Clear();
  // A whole clear raises the statistics event once. Afterwards the counts, statistics, first
  // record and name index are all empty.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.QueuedCount(), 0);
  EXPECT_EQ(List.Statistics(), TNxFileHashListStatistics{});
  EXPECT_EQ(List.FirstFile(), nullptr);
  EXPECT_EQ(List.Find("/q/f7", 0, 0), nullptr);
  List.OnUpdateStatistics = nullptr;
  // The event is removed first, so the lambda holding a reference to updates is not called by the
  // refill or the second clear.
  fill();  // the same names are new again
  EXPECT_EQ(List.Count(), 40000);
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
}

// CompareTextAscii folds only ASCII case. The sign is checked in both argument orders.
TEST(FileNameOrder, CaseIsIgnoredBeyondLongSharedBeginnings) {
  const struct {
    const char* A;
    const char* B;
    int Order;
  } cases[] = {
      {"/tmp/tree/d00/f000001.bin", "/tmp/tree/d00/f000002.bin", -1},
      {"/TMP/TREE/D00/F000001.BIN", "/tmp/tree/d00/f000001.bin", 0},
      {"/tmp/tree/d00/F000001.BIN", "/tmp/tree/d00/f000001.bin", 0},
      {"abcdefgh", "ABCDEFGH", 0},
      {"abcdefghi", "ABCDEFGH", 1},
      {"ABCDEFGH1", "abcdefgh2", -1},
      {"aaaaaaaa_", "AAAAAAAAb", 1},  // '_' sorts after every letter, whatever its case
      {"aaaaaaaaaaaaaaaaZ", "AAAAAAAAAAAAAAAAa", 1},
      {"", "a", -1},
  };
  // Only the sign of the result is compared, since any magnitude may be returned.
  const auto sign = [](int AValue) { return (AValue > 0) - (AValue < 0); };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(CompareTextAscii(c.A, c.B)), c.Order) << c.A << " / " << c.B;
    // Swapping the arguments must flip the order. Where the order is 0, the reversed order stays
    // 0.
    EXPECT_EQ(sign(CompareTextAscii(c.B, c.A)), -c.Order) << c.B << " / " << c.A;
  }
}
