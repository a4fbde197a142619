/*
 * Holds the process list dialog's data. An IProcessSource supplies ids and image paths, Build
 * merges the ids of one file into a single TProcessInfo row, Sort orders the rows, and Filter
 * rebuilds the shown row indexes. Ticks live on the rows, so sorting or searching keeps them. Sort
 * always ends in Filter because FVisible holds indexes that a reorder makes stale.
 */
#include "uProcessList.h"

#include <algorithm>

#include "NxLib.NT.FileSystem.h"
#include "NxLib.Processes.h"
#include "uCommonUtils.h"
#include "uText.h"

namespace {

std::string_view WithoutNtPrefix(std::string_view APath) {
  return APath.starts_with("\\??\\") ? APath.substr(4) : APath;
}

}  // namespace

TProcessInfo::TProcessInfo(const std::string& AFile, std::uint32_t APid) : FFilename(WithoutNtPrefix(AFile)) {
  // Id 0 gives a row with no ids, whose FirstPid is 0.
  if (APid != 0) FPids.push_back(APid);
}

void TProcessInfo::AddPID(std::uint32_t APid) {
  // Binary search keeps FPids ascending and skips an id already present.
  const auto at = std::lower_bound(FPids.begin(), FPids.end(), APid);
  if (at == FPids.end() || *at != APid) FPids.insert(at, APid);
}

std::string TProcessInfo::PIDsToString(std::string_view ASeparator) const {
  std::string text;
  for (std::uint32_t pid : FPids) {
    if (!text.empty()) text += ASeparator;
    text += std::to_string(pid);
  }
  return text;
}

void TProcessListModel::Build(IProcessSource& ASource) {
  FRows.clear();
  // The real files, not what a 32-bit program's view of the system folder shows.
  const TNxWow64RedirectionGuard redirection;
  for (std::uint32_t pid : ASource.ProcessIds()) {
    const std::string path = ASource.ImagePath(pid);
    // A process whose path cannot be read gets no row.
    if (path.empty()) continue;
    const std::string_view name = WithoutNtPrefix(path);
    // Paths are compared ignoring ASCII case, so one file reached with different case forms one
    // row.
    const auto same = std::find_if(FRows.begin(), FRows.end(),
                                   [&](const TRow& ARow) { return SameTextAscii(ARow.Info.FileName(), name); });
    if (same != FRows.end())
      same->Info.AddPID(pid);
    else
      FRows.push_back({TProcessInfo(path, pid), false});
  }
  // The rows are new, so every tick is gone, and the sort returns to path ascending.
  FSortColumn = 0;
  FAscending = true;
  Sort();
}

void TProcessListModel::Sort() {
  auto less = [this](const TRow& A, const TRow& B) {
    // Column 1 sorts by the lowest id, any other by path.
    if (FSortColumn == 1) return A.Info.FirstPid() < B.Info.FirstPid();
    return CompareTextAscii(A.Info.FileName(), B.Info.FileName()) < 0;
  };
  // A stable sort keeps equal rows in their previous order. Descending swaps the arguments, so
  // ties keep that order too.
  if (FAscending)
    std::stable_sort(FRows.begin(), FRows.end(), less);
  else
    std::stable_sort(FRows.begin(), FRows.end(), [&](const TRow& A, const TRow& B) { return less(B, A); });
  Filter();
}

void TProcessListModel::Filter() {
  FVisible.clear();
  // The matcher is reset before a new set of rows is tested.
  FSearchMatcher.StartPass();
  for (int i = 0; i < Count(); ++i) {
    const TProcessInfo& info = Row(i);
    // The id text is searched as plain case-sensitive text, so "2, 3" matches ids 12 and 345.
    if (FSearch.empty() || FSearchMatcher.Matches(info.FileName()) ||
        info.PIDsToString(", ").find(FSearch) != std::string::npos)
      FVisible.push_back(i);
  }
}

void TProcessListModel::SetSearch(const std::string& AText) {
  FSearch = AText;
  // Letter case is ignored as Windows ignores it in file names, beyond ASCII too.
  if (!FSearch.empty()) FSearchMatcher.Compile(FSearch, false);
  Filter();
}

void TProcessListModel::ClickColumn(int AColumn) {
  if (AColumn == FSortColumn) {
    FAscending = !FAscending;
  } else {
    // Any column other than 1 becomes column 0.
    FSortColumn = AColumn == 1 ? 1 : 0;
    FAscending = true;
  }
  Sort();
}

void TProcessListModel::SelectAllVisible() {
  for (int row : FVisible) SetChecked(row, true);
}

void TProcessListModel::SelectNone() {
  for (TRow& row : FRows) row.Checked = false;
}

int TProcessListModel::GetSelectedProcesses(std::vector<std::string>& AList) const {
  int count = 0;
  for (int row : FVisible) {
    // Only shown rows count; hidden ticked rows are skipped.
    if (!Checked(row) || Row(row).FileName().empty()) continue;
    AList.push_back(Row(row).FileName());
    ++count;
  }
  return count;
}

std::vector<std::string> ProcessImagePaths(IProcessSource& ASource, bool AAll, const std::vector<std::uint32_t>& AIds) {
  std::vector<std::string> paths;
  const TNxWow64RedirectionGuard redirection;
  // With AAll the source's ids replace AIds.
  for (std::uint32_t pid : AAll ? ASource.ProcessIds() : AIds)
    if (std::string path = ASource.ImagePath(pid); !path.empty()) paths.push_back(std::move(path));
  return paths;
}

namespace {

class TSystemProcessSource final : public IProcessSource {
 public:
  std::vector<std::uint32_t> ProcessIds() override {
    std::vector<std::uint32_t> ids;
    GetProcessIds(ids);
    return ids;
  }
  std::string ImagePath(std::uint32_t AProcessId) override {
    std::string path;
    // FDrives is kept across calls and passed to each lookup.
    GetProcessImagePath(AProcessId, &FDrives, path);
    return path;
  }

 private:
  TNxDriveList FDrives;
};

}  // namespace

std::unique_ptr<IProcessSource> CreateSystemProcessSource() { return std::make_unique<TSystemProcessSource>(); }
