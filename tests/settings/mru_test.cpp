// The recent-lists model: order, capacity, clicks, captions, and the "Recent Lists" file.

#include <gtest/gtest.h>

#include "NxLib.Unicode.h"
#include "SettingsSandbox.h"
#include "uMru.h"

namespace {

using TNames = std::vector<std::string>;

// Adds the names last to first, since each AddFile puts its name at the top, so the list ends up
// in ANames order.
TMRUList ListOf(const TNames& ANames, int ASize = DefaultMRUSize) {
  TMRUList list(ASize);
  for (auto it = ANames.rbegin(); it != ANames.rend(); ++it) list.AddFile(*it);
  return list;
}

TEST(RecentLists, OrderAndCapacity) {
  struct TCase {
    const char* Name;
    TNames Entries;
    int Size;
    const char* Added;
    TNames Expected;
  };
  // Re-adding an entry moves it to the top with no duplicate, and a full list drops its last
  // entry. Names match ignoring case, and the new spelling replaces a later entry. When the match
  // is already first, the list stays as it was, so "A.QVD" keeps "a.qvd". Capacity 0 holds
  // nothing.
  const TCase cases[] = {
      {"entries A, B, C, then B", {"A", "B", "C"}, 10, "B", {"B", "A", "C"}},
      {"capacity 3 full, then D", {"A", "B", "C"}, 3, "D", {"D", "A", "B"}},
      {"the first entry again", {"A", "B"}, 10, "A", {"A", "B"}},
      {"the last entry again", {"A", "B", "C"}, 3, "C", {"C", "A", "B"}},
      {"capitals of a later entry", {"b.qvd", "a.qvd"}, 10, "A.QVD", {"A.QVD", "b.qvd"}},
      {"capitals of the first entry", {"a.qvd", "b.qvd"}, 10, "A.QVD", {"a.qvd", "b.qvd"}},
      {"capacity 1", {"A"}, 1, "B", {"B"}},
      {"capacity 0", {}, 0, "A", {}},
  };
  for (const TCase& c : cases) {
    TMRUList list = ListOf(c.Entries, c.Size);
    list.AddFile(c.Added);
    EXPECT_EQ(list.FileNames(), c.Expected) << c.Name;
  }

  // One after the other, newest first.
  TMRUList added;
  // A, B, C, B added to an empty list leaves B, C, A.
  for (const char* name : {"A", "B", "C", "B"}) added.AddFile(name);
  EXPECT_EQ(added.FileNames(), (TNames{"B", "C", "A"}));
}

TEST(RecentLists, CapacityChanges) {
  TMRUList list = ListOf({"A", "B", "C", "D"});
  int changes = 0;
  list.OnChanged([&](TMRUList&) { ++changes; });
  // 150, 100 and -1 are refused, and 10 is the size already held; none of these reports a change.
  // 99 is accepted.
  for (const int refused : {150, 100, -1, 10}) {
    list.SetMRUSize(refused);
    EXPECT_EQ(list.MRUSize(), 10) << refused;
  }
  list.SetMRUSize(99);
  EXPECT_EQ(list.MRUSize(), 99);
  EXPECT_EQ(changes, 0);
  // Shrinking to 2 drops C and D and reports one change; the earlier size changes dropped no entry
  // and reported none.
  list.SetMRUSize(2);
  EXPECT_EQ(list.FileNames(), (TNames{"A", "B"}));
  EXPECT_EQ(changes, 1);

  // Size 0 disables the list and empties it, which is the second change. AddFile then stores
  // nothing and reports nothing.
  list.SetMRUSize(0);
  EXPECT_FALSE(list.Enabled());
  EXPECT_EQ(list.Count(), 0);
  list.AddFile("E");
  EXPECT_EQ(list.Count(), 0) << "no capacity, no entries";
  EXPECT_EQ(changes, 2);
  // An out-of-range size given to the constructor falls back to DefaultMRUSize.
  EXPECT_EQ(TMRUList(150).MRUSize(), DefaultMRUSize);
}

TEST(RecentLists, ChangesAreReportedOnlyWhenEntriesComeOrGo) {
  TMRUList list;
  int changes = 0;
  list.OnChanged([&](TMRUList& ASender) {
    EXPECT_EQ(&ASender, &list);
    ++changes;
  });
  // Change reports pass the list itself and come only when an entry comes or goes. "B" matches the
  // first entry "b" and changes nothing. RemoveFile matches ignoring case, and resetting an
  // already empty list reports nothing.
  list.AddFile("a");
  list.AddFile("b");
  EXPECT_EQ(changes, 2);
  list.AddFile("B");
  list.RemoveFile("missing");
  EXPECT_EQ(changes, 2);
  list.RemoveFile("A");
  EXPECT_EQ(list.FileNames(), (TNames{"b"}));
  EXPECT_EQ(changes, 3);
  list.ResetFiles();
  list.ResetFiles();
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(list.Count(), 0);
}

TEST(RecentLists, AClickLetsTheHandlerDecide) {
  struct TCase {
    int Action;
    TNames Expected;
  };
  // The handler gets the clicked name with the action preset to mraMoveToTop, and whatever it
  // leaves there decides. An unknown value such as 7 leaves the list as it is.
  const TCase cases[] = {
      {mraMoveToTop, {"C", "A", "B"}},
      {mraRemove, {"A", "B"}},
      {mraNone, {"A", "B", "C"}},
      {7, {"A", "B", "C"}},
  };
  for (const TCase& c : cases) {
    TMRUList list = ListOf({"A", "B", "C"});
    std::string opened;
    list.OnOpenRecentFile([&](TMRUList&, const std::string& AFileName, int& AAction) {
      EXPECT_EQ(AAction, mraMoveToTop);
      opened = AFileName;
      AAction = c.Action;
    });
    // Click takes a zero-based index, so 2 is "C" in A, B, C.
    list.Click(2);
    EXPECT_EQ(opened, "C");
    EXPECT_EQ(list.FileNames(), c.Expected) << c.Action;
    list.Click(3);  // no such entry
    EXPECT_EQ(list.FileNames(), c.Expected) << c.Action;
  }
  // Without a handler the entry moves to the top.
  TMRUList list = ListOf({"A", "B"});
  list.Click(1);
  EXPECT_EQ(list.FileNames(), (TNames{"B", "A"}));
}

TEST(RecentLists, Captions) {
  // Entries 1 to 9 get "&" before their digit, 10 gets it before its 0, and higher numbers get
  // none. An "&" in the name is doubled so that it shows as itself.
  EXPECT_EQ(MRUEntryCaption(1, "C:\\a.qvd"), "&1: C:\\a.qvd");
  EXPECT_EQ(MRUEntryCaption(9, "x"), "&9: x");
  EXPECT_EQ(MRUEntryCaption(10, "x"), "1&0: x");
  EXPECT_EQ(MRUEntryCaption(11, "x"), "11: x");
  EXPECT_EQ(MRUEntryCaption(99, "x"), "99: x");
  EXPECT_EQ(MRUEntryCaption(2, "C:\\Tom & Jerry\\a.sfv"), "&2: C:\\Tom && Jerry\\a.sfv");
  // Caption also takes a zero-based index, but the number shown starts at 1.
  EXPECT_EQ(ListOf({"first", "second"}).Caption(1), "&2: second");
}

TEST(RecentLists, TheFileHoldsOneNamePerLineNewestFirst) {
  TTempFiles folder;
  const std::string name = folder.Path(RecentListsFileName);
  TMRUList list = ListOf({"C:\\Lists\\caf\xC3\xA9.qvd", "D:\\b.sfv"});
  ASSERT_TRUE(list.SaveToFile(name));
  // Names are written newest first, each ending in CR LF, in the ANSI code page when they all fit.
  EXPECT_EQ(ReadText(name), Utf8ToAnsi("C:\\Lists\\caf\xC3\xA9.qvd\r\nD:\\b.sfv\r\n"));

  TMRUList loaded;
  ASSERT_TRUE(loaded.LoadFromFile(name));
  EXPECT_EQ(loaded.FileNames(), list.FileNames());

  // A name the ANSI code page cannot hold must not come back as question marks.
  list.AddFile("C:\\\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBA\xD0\xB8\\\xE2\x82\xAC\xF0\x9F\x98\x80.md5");
  ASSERT_TRUE(list.SaveToFile(name));
  TMRUList unicode;
  ASSERT_TRUE(unicode.LoadFromFile(name));
  EXPECT_EQ(unicode.FileNames(), list.FileNames());

  // Saving an empty list returns false and deletes the file. Loading a missing file returns false
  // and keeps the three entries.
  list.ResetFiles();
  EXPECT_FALSE(list.SaveToFile(name));
  EXPECT_FALSE(Exists(name)) << "an empty list deletes the file";
  EXPECT_FALSE(unicode.LoadFromFile(name));
  EXPECT_EQ(unicode.Count(), 3) << "a missing file changes nothing";
}

TEST(RecentLists, LoadingReadsAnyLineEndAndMarkUpToTheCapacity) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    TNames Expected;
  };
  // UTF-8, UTF-16LE and UTF-16BE marks are recognised; without a mark the bytes are read as ANSI.
  // CR LF, LF and lone CR all end lines, and the last line needs no break. Lines beyond the
  // capacity are ignored, and blank or whitespace-only lines are skipped without using a place.
  const TCase cases[] = {
      {"ANSI, CR LF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
      {"LF, lone CR, no last break", "a\nb\rc", {"a", "b", "c"}},
      {"ANSI byte", "caf\xE9\r\n", {"caf\xC3\xA9"}},
      {"UTF-8 mark", "\xEF\xBB\xBF" "caf\xC3\xA9\r\nx", {"caf\xC3\xA9", "x"}},
      {"UTF-16LE mark", std::string("\xFF\xFE" "a\0\r\0\n\0\xE9\0", 10), {"a", "\xC3\xA9"}},
      {"UTF-16BE mark", std::string("\xFE\xFF\0a\0\n\0b", 8), {"a", "b"}},
      {"more lines than capacity", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      // Added last line first: the earlier spelling meets an entry 1 of the same name.
      {"duplicates", "a\nA\nb\n", {"A", "b"}},
      {"empty", "", {}},
      {"blank lines", "\r\na\r\n\r\n \t\r\nb\r\n\r\n", {"a", "b"}},
      {"blank lines take no place", "\n\n\n\n\n\n\n\n\n\n1\n2\n", {"1", "2"}},
  };
  TTempFiles folder;
  for (const TCase& c : cases) {
    const std::string name = folder.Write(RecentListsFileName, c.Bytes);
    TMRUList list;
    int changes = 0;
    list.OnChanged([&](TMRUList&) { ++changes; });
    EXPECT_TRUE(list.LoadFromFile(name)) << c.Name;
    EXPECT_EQ(list.FileNames(), c.Expected) << c.Name;
    // Loading a whole file reports one change at most, and none when no entry came in.
    EXPECT_EQ(changes, c.Expected.empty() ? 0 : 1) << c.Name << ": one change for the whole file";
  }
  // A list with capacity 0 refuses to load. A list with capacity 2 keeps the first two lines, the
  // newest.
  TMRUList none(0);
  EXPECT_FALSE(none.LoadFromFile(folder.Write(RecentListsFileName, "a\n")));
  TMRUList small(2);
  ASSERT_TRUE(small.LoadFromFile(folder.Write(RecentListsFileName, "x\ny\nz\n")));
  EXPECT_EQ(small.FileNames(), (TNames{"x", "y"}));
}

TEST(RecentLists, TheSettingsFolderKeepsTheListUnlessReadOnly) {
  TSettingsSandbox box;
  TMRUList list = ListOf({"a.qvd", "b.qvd"});
  // SaveRecentLists fails until Settings() has chosen a settings folder.
  EXPECT_FALSE(SaveRecentLists(list)) << "no settings folder chosen yet";
  Settings();
  const std::string name = box.UserSettingsDir() + RecentListsFileName;
  ASSERT_TRUE(SaveRecentLists(list)) << "the folder is created when missing";
  EXPECT_EQ(ReadText(name), "a.qvd\r\nb.qvd\r\n");
  TMRUList loaded;
  ASSERT_TRUE(LoadRecentLists(loaded));
  EXPECT_EQ(loaded.FileNames(), list.FileNames());

  list.ResetFiles();
  // While settings are read-only, saving fails and leaves the old file in place. Once that is
  // lifted, saving the empty list deletes the file.
  Settings()->SetReadOnly(true);
  EXPECT_FALSE(SaveRecentLists(list));
  EXPECT_TRUE(Exists(name)) << "read-only: emptying the list leaves the file";
  Settings()->SetReadOnly(false);
  SaveRecentLists(list);
  EXPECT_FALSE(Exists(name));
}

TEST(RecentLists, EntriesKnowWhetherTheirFileExists) {
  TTempFiles folder;
  // Exists checks for a file at the current name. SetFileName takes a name whose file is missing
  // and keeps it as given.
  TRecentlyUsedFile file(folder.Write("list.sfv", "x"));
  EXPECT_TRUE(file.Exists());
  file.SetFileName(folder.Path("gone.sfv"));
  EXPECT_FALSE(file.Exists());
  EXPECT_EQ(file.GetFileName(), folder.Path("gone.sfv"));
}

}  // namespace
