/*
 * Keeps the shown records in view order and writes row + 1 into each one's Data() slot, so a slot
 * of 0 reads back through RowOf as -1, not shown. Assign and Append keep the vector and the slots
 * in step. The hover record and the shortened flags are kept by row alongside them.
 */
#include "uQueueRows.h"

#include <algorithm>
#include <cstdint>
#include <utility>

void TQueueRows::Assign(const TNxFileHashList& AQueue, std::vector<TNxFileHashInfo*> ARecords) {
  // The old rows' records may be gone: slots are cleared through the live queue.
  for (TNxFileHashInfo* info : AQueue) info->SetData(nullptr);
  // Checked against the new records before they replace the old rows.
  const bool hotShown = FHot && std::find(ARecords.begin(), ARecords.end(), FHot) != ARecords.end();
  FRows = std::move(ARecords);
  for (std::size_t row = 0; row < FRows.size(); ++row)
    FRows[row]->SetData(reinterpret_cast<void*>(static_cast<std::uintptr_t>(row + 1)));
  FShortened.assign(FRows.size(), false);  // known again once each row is painted
  if (!hotShown) FHot = nullptr;
}

void TQueueRows::Append(const std::vector<TNxFileHashInfo*>& ARecords) {
  for (TNxFileHashInfo* info : ARecords) {
    FRows.push_back(info);
    // After the push, the size is the new row's index plus 1.
    info->SetData(reinterpret_cast<void*>(static_cast<std::uintptr_t>(FRows.size())));
  }
  FShortened.resize(FRows.size(), false);
}

void TQueueRows::Clear() {
  FRows.clear();
  FShortened.clear();
  FHot = nullptr;
}

TNxFileHashInfo* TQueueRows::At(int ARow) const {
  return ARow >= 0 && static_cast<std::size_t>(ARow) < FRows.size() ? FRows[static_cast<std::size_t>(ARow)] : nullptr;
}

int TQueueRows::RowOf(const TNxFileHashInfo& AInfo) {
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(AInfo.Data())) - 1;
}

TNxFileHashInfo* TQueueRows::Step(const TNxFileHashInfo& AFrom, int ADirection) const {
  const int row = RowOf(AFrom);
  return row < 0 ? nullptr : At(row + ADirection);
}

bool TQueueRows::SetHot(TNxFileHashInfo* ARecord, int AZone, int& APreviousRow) {
  if (!ARecord || AZone < 0) {
    ARecord = nullptr;
    AZone = -1;
  }
  // Filled before the comparison, so the old row is reported even when nothing changed.
  APreviousRow = FHot ? RowOf(*FHot) : -1;
  if (ARecord == FHot && AZone == FHotZone) return false;
  FHot = ARecord;
  FHotZone = AZone;
  return true;
}

void TQueueRows::SetShortened(int ARow, bool AShortened) {
  if (ARow >= 0 && static_cast<std::size_t>(ARow) < FShortened.size()) FShortened[static_cast<std::size_t>(ARow)] = AShortened;
}

bool TQueueRows::Shortened(int ARow) const {
  return ARow >= 0 && static_cast<std::size_t>(ARow) < FShortened.size() && FShortened[static_cast<std::size_t>(ARow)];
}

// With 10 rows a page and 100 rows, row 50 gives a top of 46 (the last allowed top is 90). With 5
// rows and 10 a page, the top is 0.
int CentredTopRow(int ARow, int APerPage, int ARowCount) {
  const int last = std::max(0, ARowCount - std::max(1, APerPage));
  return std::clamp(ARow - std::max(0, APerPage - 1) / 2, 0, last);
}
