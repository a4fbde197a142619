// Folder listings for the queue: what a listing finds, in which order, each file once;
// how it ends (finished, nothing found, canceled, failed) and that its owner hears of
// the end exactly once.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <new>
#include <thread>

#include "EnumFolderSupport.h"
#include "TempFiles.h"
#include "uThreadedEnumFolderWorker.h"

namespace {

namespace fs = std::filesystem;

// Names in the tables use '/'; the listing joins with the platform's separator.
std::string Native(const std::string& ARoot, const std::string& ARelative) {
  std::string name = ARoot;
  if (!ARelative.empty()) name += FolderSeparator;
  for (const char c : ARelative) name += c == '/' ? FolderSeparator : c;
  return name;
}

// The tree every case lists: files, a hidden file, an empty folder, nested folders and
// a folder whose name starts with a dot.
void MakeTree(const TTempFiles& ATemp) {
  for (const char* folder : {"sub", "sub/deeper", "empty", "empty/inner", ".git"})
    fs::create_directories(TTempFiles::FromUtf8(ATemp.Path(folder)));
  for (const char* file : {"a.txt", "B.txt", ".hidden", "sub/c.txt", "sub/deeper/d.txt", ".git/config"})
    ATemp.Write(file, std::string("x"));
}

struct TListingCase {
  const char* Name;
  std::vector<std::string> Folders;  // relative to the tree; "" is the tree itself
  std::vector<std::string> List;     // handed in
  bool Recursive;
  int Result;
  std::vector<std::string> Expected;  // in this order
};

void PrintTo(const TListingCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class FolderListing : public ::testing::TestWithParam<TListingCase> {};

TEST_P(FolderListing, FindsEachFileOnceInTheQueuesOrder) {
  const TListingCase& c = GetParam();
  TTempFiles temp;
  MakeTree(temp);
  const auto native = [&temp](const std::vector<std::string>& ANames) {
    std::vector<std::string> result;
    for (const std::string& name : ANames) result.push_back(Native(temp.Root(), name));
    return result;
  };
  const TListingOutcome outcome = RunListing(native(c.Folders), native(c.List), c.Recursive);
  EXPECT_EQ(outcome.EndCallbacks, 1);
  EXPECT_EQ(outcome.BusyEnds, 1);
  EXPECT_EQ(outcome.Result, c.Result);
  EXPECT_EQ(outcome.List, native(c.Expected));
  // Sizes stay beside their names: a listed file's is known where the system's listing
  // tells it (every file here holds one byte), a handed-in name's never is.
  ASSERT_EQ(outcome.Sizes.size(), outcome.List.size());
  const std::vector<std::string> handedIn = native(c.List);
  for (std::size_t i = 0; i < outcome.List.size(); ++i) {
    const bool listed = std::find(handedIn.begin(), handedIn.end(), outcome.List[i]) == handedIn.end();
#if defined(_WIN32)
    EXPECT_EQ(outcome.Sizes[i], listed ? 1 : -1) << outcome.List[i];
#else
    EXPECT_EQ(outcome.Sizes[i], -1) << outcome.List[i];
    (void)listed;
#endif
  }
}

using namespace EnumFolderMsg;

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderListing,
    ::testing::Values(
        TListingCase{"Flat", {""}, {}, false, Finished, {".hidden", "a.txt", "B.txt"}},
        TListingCase{"Recursive",
                     {""},
                     {},
                     true,
                     Finished,
                     {".hidden", "a.txt", "B.txt", "sub/c.txt", "sub/deeper/d.txt"}},
        TListingCase{"TrailingSeparator", {"sub/"}, {}, false, Finished, {"sub/c.txt"}},
        TListingCase{"NestedFoldersTogether",
                     {"sub/deeper", "", "sub"},
                     {},
                     true,
                     Finished,
                     {".hidden", "a.txt", "B.txt", "sub/c.txt", "sub/deeper/d.txt"}},
        TListingCase{"SameFolderTwiceFlat", {"sub", "sub"}, {}, false, Finished, {"sub/c.txt"}},
        TListingCase{"FilePlusItsFolder", {"sub"}, {"sub/c.txt", "a.txt"}, false, Finished, {"a.txt", "sub/c.txt"}},
        TListingCase{"OnlyEmptyFolders", {"empty"}, {}, true, NothingFound, {}},
        TListingCase{"HandedInFilesComeBackSorted", {"empty"}, {"B.txt", "a.txt"}, true, Finished, {"a.txt", "B.txt"}},
        TListingCase{"MissingFolder", {"missing", "sub/deeper"}, {}, false, Finished, {"sub/deeper/d.txt"}},
        TListingCase{"OnlyAMissingFolder", {"missing"}, {}, true, NothingFound, {}}),
    [](const ::testing::TestParamInfo<TListingCase>& AInfo) { return std::string(AInfo.param.Name); });

// A link back to an ancestor would otherwise be followed for as long as names may grow.
TEST(FolderListingLinks, ALinkLoopEndsAndALinkedFolderIsListedOnce) {
  TTempFiles temp;
  MakeTree(temp);
  std::error_code ec;
  fs::create_directory_symlink(TTempFiles::FromUtf8(temp.Root()), TTempFiles::FromUtf8(temp.Path("sub/loop")), ec);
  if (!ec)
    fs::create_directory_symlink(TTempFiles::FromUtf8(temp.Path("sub/deeper")),
                                 TTempFiles::FromUtf8(temp.Path("alias")), ec);
  if (ec) GTEST_SKIP() << "this system makes no folder links here: " << ec.message();

  const TListingOutcome outcome = RunListing({temp.Root()}, {}, true);
  EXPECT_EQ(outcome.Result, Finished);
  // "alias" and "sub/deeper" are one folder: listed under whichever name came first.
  ASSERT_EQ(outcome.List.size(), 5u);
  EXPECT_EQ(outcome.List[0], Native(temp.Root(), ".hidden"));
  const auto contains = [&outcome](const std::string& AName) {
    return std::find(outcome.List.begin(), outcome.List.end(), AName) != outcome.List.end();
  };
  EXPECT_TRUE(contains(Native(temp.Root(), "sub/c.txt")));
  EXPECT_NE(contains(Native(temp.Root(), "alias/d.txt")), contains(Native(temp.Root(), "sub/deeper/d.txt")));
}

#ifndef _WIN32
// On POSIX a backslash is part of a name: a folder whose name ends with one is a folder
// of its own, and a file named with one is listed as it is.
TEST(FolderListingPosixNames, ABackslashIsPartOfANameNotASeparator) {
  TTempFiles temp;
  fs::create_directories(TTempFiles::FromUtf8(temp.Path("dir\\")));
  fs::create_directories(TTempFiles::FromUtf8(temp.Path("dir")));
  temp.Write("dir\\/in.txt", std::string("x"));
  temp.Write("dir/a\\b.txt", std::string("y"));
  const std::string root = temp.Root() + "/";
  TListingOutcome outcome = RunListing({root + "dir\\"}, {}, false);
  EXPECT_EQ(outcome.Result, Finished);
  EXPECT_EQ(outcome.List, std::vector<std::string>{root + "dir\\/in.txt"});
  outcome = RunListing({root + "dir"}, {}, false);
  EXPECT_EQ(outcome.List, std::vector<std::string>{root + "dir/a\\b.txt"});
}
#endif

TEST(FolderIdentity, OneFolderUnderTwoNamesIsOneAndAFileOrNothingHasNone) {
  TTempFiles temp;
  MakeTree(temp);
  TNxFolderReader& reader = PlatformFolderReader();
  TNxFolderIdentity sub, again, deeper, none;
  ASSERT_TRUE(reader.IdentifyFolder(Native(temp.Root(), "sub"), sub));
  ASSERT_TRUE(reader.IdentifyFolder(Native(temp.Root(), "sub/deeper/.."), again));
  ASSERT_TRUE(reader.IdentifyFolder(Native(temp.Root(), "sub/deeper"), deeper));
  EXPECT_EQ(sub, again);
  EXPECT_NE(sub, deeper);
  EXPECT_FALSE(reader.IdentifyFolder(Native(temp.Root(), "a.txt"), none));
  EXPECT_FALSE(reader.IdentifyFolder(Native(temp.Root(), "missing"), none));
}

TEST(FileNameOrder, SortsInTheQueuesOrderAndKeepsTheFirstOfSameNames) {
  std::vector<std::string> names{"b", "A", "a", "c", "b"};
  SortUniqueFileNames(names);
#if defined(_WIN32)
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c"})) << "Windows names ignore ASCII case";
#else
  EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "b", "c"}));
#endif
}

// A folder that never ends, so that a listing is still running whenever the test acts.
class TEndlessReader final : public TNxFolderReader {
 public:
  bool ReadFolder(const std::string&, const TEntryHandler& AOnEntry) override {
    for (int i = 0;; ++i) {
      if (!AOnEntry({std::to_string(i), false})) return true;
      if (i > 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // keeps the list small
    }
  }
  bool IdentifyFolder(const std::string&, TNxFolderIdentity&) override { return false; }
};

class TFailingReader final : public TNxFolderReader {
 public:
  bool ReadFolder(const std::string&, const TEntryHandler&) override { throw std::bad_alloc(); }
  bool IdentifyFolder(const std::string&, TNxFolderIdentity&) override { return false; }
};

TEST(FolderListingControl, CountsWhileRunningAndACancelEndsItOnceWithoutAList) {
  TEndlessReader reader;
  TNxQueueDispatcher dispatcher;
  TListingOutcome outcome;
  std::int64_t counted = -1;
  const auto listing = NewListing(dispatcher, reader, outcome, {"endless"}, {}, true);
  listing->OnCount = [&counted](TThreadedEnumFolder&, std::int64_t ACount) { counted = ACount; };
  ASSERT_EQ(listing->StartOperation(0), esShowBusyWindow);
  EXPECT_EQ(listing->StartOperation(0), esNotStarted) << "one listing at a time";

  // A count asked for before the worker found anything may come back as none: ask again.
  EXPECT_TRUE(WaitUntil([&] { return counted > 0; }, [&](int AMaxMs) {
    EXPECT_TRUE(listing->RequestCount());
    dispatcher.WaitAndProcess(std::min(AMaxMs, 100));
  }));
  EXPECT_EQ(outcome.EndCallbacks, 0);

  listing->Cancel();
  PumpUntilEnded(dispatcher, outcome);
  EXPECT_EQ(outcome.Result, Canceled);
  EXPECT_TRUE(outcome.List.empty());
  EXPECT_EQ(outcome.BusyEnds, 1);
  EXPECT_FALSE(listing->RequestCount()) << "the busy window's timer stops";
  dispatcher.ProcessPending();
  EXPECT_EQ(outcome.EndCallbacks, 1);
}

// Destroyed while running or failed: the end is reported once and no path is left,
// not even the handed-in ones.
TEST(FolderListingControl, EndsWithoutAListAreReportedOnce) {
  TEndlessReader endless;
  TFailingReader failing;
  const struct {
    const char* Name;
    TNxFolderReader& Reader;
    bool DestroyWhileRunning;
    int Result;
  } cases[] = {{"destroyed while running", endless, true, Canceled}, {"reader fails", failing, false, Failed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TNxQueueDispatcher dispatcher;
    TListingOutcome outcome;
    auto listing = NewListing(dispatcher, c.Reader, outcome, {"any"}, {"kept"}, true);
    if (c.DestroyWhileRunning) {
      ASSERT_EQ(listing->StartOperation(0), esShowBusyWindow);
      listing.reset();
      dispatcher.ProcessPending();
    } else {
      RunToEnd(dispatcher, *listing, outcome);
    }
    EXPECT_EQ(outcome.EndCallbacks, 1);
    EXPECT_EQ(outcome.Result, c.Result);
    EXPECT_TRUE(outcome.List.empty());
  }
}

TEST(FolderListingControl, WithoutAFolderNothingStarts) {
  TNxQueueDispatcher dispatcher;
  TListingOutcome outcome;
  const auto listing = NewListing(dispatcher, PlatformFolderReader(), outcome, {"", "  \t"}, {"kept"}, true);
  EXPECT_EQ(listing->StartOperation(), esNotStarted);
  EXPECT_EQ(outcome.EndCallbacks, 0);
  EXPECT_EQ(listing->GetResult(), -1);
}

}  // namespace
