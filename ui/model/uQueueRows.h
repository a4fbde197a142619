#pragma once
// The queue's rows as the list shows them: the records that pass the filter, in queue
// order, the way back from a record to its row, and what the mouse and the keyboard point
// at, held by record. A list view keeps focus and hover by row number; after a re-filter,
// a removal or a scroll that number names another record, so the window asks here instead.
//
// A record finds its row in constant time through its Data() slot, which this class alone
// writes: a map beside a queue of a million records would cost more than the records.

#include <cstddef>
#include <vector>

#include "uFileHashList.h"

class TQueueRows {
 public:
  // The rows anew, ARecords being records of AQueue in view order. Records of the old rows
  // are never followed: they may have left the queue already. A hot record that is no
  // longer shown is forgotten.
  void Assign(const TNxFileHashList& AQueue, std::vector<TNxFileHashInfo*> ARecords);
  // Records that joined the end of a queue whose every record is shown: rows after the
  // others, without walking the queue (a list of a million lines joins in slices).
  void Append(const std::vector<TNxFileHashInfo*>& ARecords);
  // Before the queue itself is emptied.
  void Clear();

  std::size_t Count() const { return FRows.size(); }
  const std::vector<TNxFileHashInfo*>& Records() const { return FRows; }
  TNxFileHashInfo* At(int ARow) const;             // null outside the rows
  static int RowOf(const TNxFileHashInfo& AInfo);  // -1 when not shown
  // The record before (ADirection -1) or after (+1) AFrom, for the details dialog's
  // Previous and Next; null at either end or when AFrom is not shown.
  TNxFileHashInfo* Step(const TNxFileHashInfo& AFrom, int ADirection) const;

  // The digest badge under the mouse (AZone -1: none, or no record). True when that
  // changed; APreviousRow is then the row to repaint for the old badge (-1: none).
  bool SetHot(TNxFileHashInfo* ARecord, int AZone, int& APreviousRow);
  TNxFileHashInfo* HotRecord() const { return FHot; }
  int HotZone() const { return FHot ? FHotZone : -1; }

  // Whether a row's title had to be shortened when it was last painted (its hint then
  // shows the whole path); unknown rows were not.
  void SetShortened(int ARow, bool AShortened);
  bool Shortened(int ARow) const;

 private:
  std::vector<TNxFileHashInfo*> FRows;
  std::vector<bool> FShortened;
  TNxFileHashInfo* FHot = nullptr;
  int FHotZone = -1;
};

// The first row to show so that ARow sits in the middle of a view of APerPage rows, as
// far as ARowCount rows allow (the view never scrolls past the last row).
int CentredTopRow(int ARow, int APerPage, int ARowCount);
