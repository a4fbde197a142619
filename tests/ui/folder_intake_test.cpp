// Folders handed to the window while a listing runs, and the rule that replaces the queue
// only with content that is ready.

#include <gtest/gtest.h>

#include "uFolderIntake.h"

namespace {

TEST(FolderIntake, TheQueueIsReplacedOnlyByContentThatIsReady) {
  struct TCase {
    const char* Name;
    bool Replace;
    bool HandedFiles;
    TListingEnd End;
    std::size_t Listed;
    TListingIntake Expected;
  };
  const TCase cases[] = {
      {"finished, replacing", true, false, lenFinished, 3, {.Replace = true}},
      {"finished, adding", false, true, lenFinished, 3, {}},
      {"nothing found, replacing", true, false, lenNothingFound, 0, {.AddHandedFiles = true}},
      {"canceled, replacing, with files", true, true, lenCanceled, 0, {.AddHandedFiles = true}},
      {"failed, replacing", true, false, lenFailed, 0, {.AddHandedFiles = true}},
      {"canceled, adding", false, true, lenCanceled, 0, {.AddHandedFiles = true}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFolderIntakeRequest request{.Folders = {"dir"}, .Replace = c.Replace};
    if (c.HandedFiles) request.Files = {"a.txt"};
    EXPECT_EQ(ListingIntake(request, c.End, c.Listed), c.Expected);
  }
}

// The lists and folders of one drop are taken one after the other: the first of them that
// brings content replaces the queue, the rest add to it; a request outside the group keeps
// its own word.
TEST(FolderIntake, ADropReplacesTheQueueOnceByItsFirstContent) {
  const struct {
    const char* Name;
    bool Replace;
    std::vector<bool> Brings;  // whether each request of the group brings content
    std::vector<bool> Replaces;
  } cases[] = {
      {"every list loads", true, {true, true, true}, {true, false, false}},
      {"the first list fails", true, {false, true, true}, {true, true, false}},
      {"no list loads: the files replace", true, {false, false, true}, {true, true, true}},
      {"adding", false, {true, false, true}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFolderIntakeQueue intake;
    ASSERT_TRUE(intake.Submit({.Folders = {"running"}}));
    const auto replaceOnce = std::make_shared<bool>(c.Replace);
    for (std::size_t i = 0; i + 1 < c.Brings.size(); ++i)
      intake.Submit({.List = "list" + std::to_string(i), .ReplaceOnce = replaceOnce});
    intake.Submit({.Files = {"a.txt"}, .ReplaceOnce = replaceOnce});
    intake.Submit({.Folders = {"later"}, .Replace = true});
    for (std::size_t i = 0; i < c.Brings.size(); ++i) {
      ASSERT_TRUE(intake.ListingTaken());
      EXPECT_EQ(intake.Current().Replace, c.Replaces[i]) << i;
      if (c.Brings[i] && intake.Current().Replace) intake.Replaced();
    }
    ASSERT_TRUE(intake.ListingTaken());
    EXPECT_EQ(intake.Current().Folders, std::vector<std::string>{"later"});
    EXPECT_TRUE(intake.Current().Replace);
  }
}

TEST(FolderIntake, DropKeys) {
  // Shift, Ctrl, Alt, recursion on, automatic start on -> what the drop does.
  EXPECT_EQ(DropIntent(false, false, false, true, true), (TDropIntent{.Recursive = true, .Start = true}));
  EXPECT_EQ(DropIntent(true, false, false, false, false), (TDropIntent{.Replace = true}));
  EXPECT_EQ(DropIntent(false, true, false, false, true), (TDropIntent{})) << "Ctrl: no start when it is automatic";
  EXPECT_EQ(DropIntent(false, true, false, false, false), (TDropIntent{.Start = true})) << "Ctrl: a start when it is not";
  EXPECT_EQ(DropIntent(false, false, true, true, false), (TDropIntent{})) << "Alt: no recursion when it is on";
  EXPECT_EQ(DropIntent(false, false, true, false, false), (TDropIntent{.Recursive = true}));
}

TEST(FolderIntake, RequestsThatArriveDuringAListingWaitAndAreListedInOrder) {
  TFolderIntakeQueue intake;
  EXPECT_FALSE(intake.Listing());
  ASSERT_TRUE(intake.Submit({.Folders = {"first"}}));
  EXPECT_TRUE(intake.Listing());
  EXPECT_FALSE(intake.Submit({.Folders = {"second"}, .Start = true})) << "a drop during the listing waits";
  EXPECT_FALSE(intake.Submit({.Folders = {"third"}, .Recursive = true}));
  EXPECT_EQ(intake.Current().Folders, std::vector<std::string>{"first"});
  EXPECT_EQ(intake.Waiting(), 2u);

  // A listing that has ended but whose result was not taken still holds the next back:
  // starting another one then would drop the first one's files.
  EXPECT_FALSE(intake.Submit({.Folders = {"fourth"}}));

  std::optional<TFolderIntakeRequest> next = intake.ListingTaken();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Folders, std::vector<std::string>{"second"});
  EXPECT_TRUE(next->Start);
  EXPECT_EQ(intake.Current().Folders, std::vector<std::string>{"second"});
  next = intake.ListingTaken();
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->Recursive);
  ASSERT_TRUE(intake.ListingTaken());
  EXPECT_FALSE(intake.ListingTaken()) << "nothing waits any more";
  EXPECT_FALSE(intake.Listing());
  EXPECT_TRUE(intake.Submit({.Folders = {"fifth"}})) << "idle again: listed at once";
  intake.Clear();
  EXPECT_FALSE(intake.Listing());
}

}  // namespace
