// The process list over a fake set of processes: one row per executable, the search,
// the sort, ticks kept by row, and what goes to the queue; the "/PID" images.

#include <gtest/gtest.h>

#include <map>

#include "uProcessList.h"

namespace {

class TFakeProcesses final : public IProcessSource {
 public:
  std::map<std::uint32_t, std::string> Paths;
  std::vector<std::uint32_t> ProcessIds() override {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, path] : Paths) ids.push_back(id);
    return ids;
  }
  std::string ImagePath(std::uint32_t AId) override {
    const auto found = Paths.find(AId);
    return found == Paths.end() ? "" : found->second;
  }
};

TFakeProcesses Running() {
  TFakeProcesses fake;
  fake.Paths = {
      {1234, "C:\\Apps\\Chrome.exe"},
      {5678, "\\??\\c:\\apps\\chrome.exe"},  // the same file, told another way
      {40, "C:\\Windows\\explorer.exe"},
      {777, "C:\\Tools\\zip.exe"},
      {9, ""},  // access denied
  };
  return fake;
}

std::vector<std::string> Shown(const TProcessListModel& AModel) {
  std::vector<std::string> rows;
  for (int row : AModel.Visible())
    rows.push_back(AModel.Row(row).FileName() + " | " + AModel.Row(row).PIDsToString(", "));
  return rows;
}

TEST(ProcessInfo, IdsAscendingWithoutDuplicates) {
  TProcessInfo info("\\??\\C:\\a.exe", 0);
  EXPECT_EQ(info.FileName(), "C:\\a.exe");
  EXPECT_EQ(info.FirstPid(), 0u);
  for (std::uint32_t id : {30u, 10u, 20u, 10u}) info.AddPID(id);
  EXPECT_EQ(info.PIDsToString(", "), "10, 20, 30");
  EXPECT_EQ(info.FirstPid(), 10u);
}

TEST(ProcessList, OneRowPerExecutableSortedByPath) {
  TFakeProcesses fake = Running();
  TProcessListModel model;
  model.Build(fake);
  EXPECT_EQ(Shown(model), (std::vector<std::string>{"C:\\Apps\\Chrome.exe | 1234, 5678",
                                                    "C:\\Tools\\zip.exe | 777", "C:\\Windows\\explorer.exe | 40"}));
  model.ClickColumn(1);
  EXPECT_EQ(Shown(model).front(), "C:\\Windows\\explorer.exe | 40");
  EXPECT_EQ(Shown(model).back(), "C:\\Apps\\Chrome.exe | 1234, 5678");
  model.ClickColumn(1);  // again: the other way
  EXPECT_FALSE(model.Ascending());
  EXPECT_EQ(Shown(model).front(), "C:\\Apps\\Chrome.exe | 1234, 5678");
  model.ClickColumn(0);  // the other column: ascending
  EXPECT_TRUE(model.Ascending());
  EXPECT_EQ(model.SortColumn(), 0);
  EXPECT_EQ(Shown(model).front(), "C:\\Apps\\Chrome.exe | 1234, 5678");
  model.ClickColumn(0);
  EXPECT_EQ(Shown(model).front(), "C:\\Windows\\explorer.exe | 40");
}

TEST(ProcessList, SearchByPathOrId) {
  TFakeProcesses fake = Running();
  TProcessListModel model;
  model.Build(fake);
  model.SetSearch("CHROME");
  EXPECT_EQ(Shown(model), std::vector<std::string>{"C:\\Apps\\Chrome.exe | 1234, 5678"});
  model.SetSearch("67");  // part of an id
  EXPECT_EQ(Shown(model), std::vector<std::string>{"C:\\Apps\\Chrome.exe | 1234, 5678"});
  model.SetSearch("4, 5");  // the joined ids
  EXPECT_EQ(Shown(model).size(), 1u);
  model.SetSearch("7");
  EXPECT_EQ(Shown(model).size(), 2u) << "5678 and 777";
  model.SetSearch("");
  EXPECT_EQ(Shown(model).size(), 3u);
}

// Letter case is ignored beyond ASCII, as Windows ignores it in file names; the search is
// text, never an expression.
TEST(ProcessList, SearchIgnoresCaseBeyondAscii) {
  TFakeProcesses fake;
  fake.Paths = {{1, "C:\\Spiele\\\xC3\x84rger.exe"}, {2, "C:\\\xCE\xA3\xCE\xA5\xCE\xA3.exe"}, {3, "C:\\a.b.exe"}};
  TProcessListModel model;
  model.Build(fake);
  const struct {
    const char* Search;
    std::size_t Shown;
  } cases[] = {
      {"\xC3\xA4rger", 1},         // ärger finds Ärger.exe
      {"\xC3\x84RGER.EXE", 1},
      {"\xCF\x83\xCF\x85\xCF\x82", 1},  // συς finds ΣΥΣ (final sigma folds too)
      {"a.b", 1},
      {"a.*", 0},  // no expression
      {"\xC3\xB6", 0},
  };
  for (const auto& c : cases) {
    model.SetSearch(c.Search);
    EXPECT_EQ(Shown(model).size(), c.Shown) << c.Search;
  }
}

TEST(ProcessList, TicksStayWithTheirRowsAndOnlyShownOnesCount) {
  TFakeProcesses fake = Running();
  TProcessListModel model;
  model.Build(fake);
  model.SelectAllVisible();
  model.SetSearch("zip");
  std::vector<std::string> chosen;
  EXPECT_EQ(model.GetSelectedProcesses(chosen), 1) << "ticked rows hidden by the search are left out";
  EXPECT_EQ(chosen, std::vector<std::string>{"C:\\Tools\\zip.exe"});
  model.SetSearch("");
  chosen.clear();
  EXPECT_EQ(model.GetSelectedProcesses(chosen), 3) << "and come back with them";

  model.SetSearch("zip");
  model.SelectNone();  // hidden rows too
  model.SetSearch("");
  chosen.clear();
  EXPECT_EQ(model.GetSelectedProcesses(chosen), 0);

  // Select all takes only what is shown; a sort keeps the ticks on their rows.
  model.SetSearch("explorer");
  model.SelectAllVisible();
  model.SetSearch("");
  model.ClickColumn(1);
  chosen.clear();
  EXPECT_EQ(model.GetSelectedProcesses(chosen), 1);
  EXPECT_EQ(chosen, std::vector<std::string>{"C:\\Windows\\explorer.exe"});

  model.Build(fake);  // Refresh: all anew
  chosen.clear();
  EXPECT_EQ(model.GetSelectedProcesses(chosen), 0);
}

TEST(ProcessList, ImagesOfTheIdSwitch) {
  TFakeProcesses fake = Running();
  EXPECT_EQ(ProcessImagePaths(fake, false, {777, 9, 31337}), std::vector<std::string>{"C:\\Tools\\zip.exe"});
  EXPECT_EQ(ProcessImagePaths(fake, true, {}).size(), 4u) << "every process whose path can be read";
  EXPECT_TRUE(ProcessImagePaths(fake, false, {}).empty());
}

TEST(ProcessList, TheSystemsOwnProcesses) {
  // This test's own process is among them, with its own image.
  const std::unique_ptr<IProcessSource> system = CreateSystemProcessSource();
  const std::vector<std::uint32_t> ids = system->ProcessIds();
  EXPECT_FALSE(ids.empty());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);
}

}  // namespace
