#pragma once
// The process list dialog without its window: one row per executable file with all the
// process ids that run it, the search, the sort, the ticks (kept by row, whatever is
// shown) and what the dialog hands to the queue; and the "/PID" switch's images.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uTextMatcher.h"

// Where the processes come from: the system, or a fake in tests.
class IProcessSource {
 public:
  virtual ~IProcessSource() = default;
  virtual std::vector<std::uint32_t> ProcessIds() = 0;
  // Empty when the process cannot be asked.
  virtual std::string ImagePath(std::uint32_t AProcessId) = 0;
};

// One row: an executable and its process ids, ascending, without duplicates.
class TProcessInfo {
 public:
  // The path without a leading "\??\"; the id unless it is 0.
  TProcessInfo(const std::string& AFile, std::uint32_t APid);
  void AddPID(std::uint32_t APid);
  const std::vector<std::uint32_t>& Pids() const { return FPids; }
  const std::string& FileName() const { return FFilename; }
  // The first id, 0 for none: what the id column sorts by.
  std::uint32_t FirstPid() const { return FPids.empty() ? 0 : FPids.front(); }
  std::string PIDsToString(std::string_view ASeparator) const;

 private:
  std::vector<std::uint32_t> FPids;
  std::string FFilename;
};

class TProcessListModel {
 public:
  // Every row anew from ASource (ticks, search and sort order reset to the path, ascending).
  void Build(IProcessSource& ASource);

  int Count() const { return static_cast<int>(FRows.size()); }
  const TProcessInfo& Row(int AIndex) const { return FRows[static_cast<std::size_t>(AIndex)].Info; }
  // The rows shown, in display order, as row indexes.
  const std::vector<int>& Visible() const { return FVisible; }

  // Rows whose path contains AText, or whose ids joined by ", " do, letter case ignored;
  // all rows for an empty text.
  void SetSearch(const std::string& AText);
  // A click on a column's header: the same column again reverses, the other sorts ascending.
  void ClickColumn(int AColumn);
  int SortColumn() const { return FSortColumn; }
  bool Ascending() const { return FAscending; }

  bool Checked(int ARow) const { return FRows[static_cast<std::size_t>(ARow)].Checked; }
  void SetChecked(int ARow, bool AChecked) { FRows[static_cast<std::size_t>(ARow)].Checked = AChecked; }
  // Ticks every row shown; the hidden ones keep their ticks.
  void SelectAllVisible();
  // Unticks every row, shown or not.
  void SelectNone();
  // Appends the paths of the ticked rows shown, in display order; how many were appended.
  int GetSelectedProcesses(std::vector<std::string>& AList) const;

 private:
  struct TRow {
    TProcessInfo Info;
    bool Checked = false;
  };
  void Sort();
  void Filter();

  std::vector<TRow> FRows;
  std::vector<int> FVisible;
  std::string FSearch;
  TNxTextMatcher FSearchMatcher;
  int FSortColumn = 0;
  bool FAscending = true;
};

// The images of AIds (all running processes when AAll), in order; an id whose path
// cannot be read adds nothing.
std::vector<std::string> ProcessImagePaths(IProcessSource& ASource, bool AAll, const std::vector<std::uint32_t>& AIds);

// The system's processes, device paths in drive-letter form; on 64-bit Windows the file
// system is seen unredirected while the list is read.
std::unique_ptr<IProcessSource> CreateSystemProcessSource();
