#pragma once
// The drop-down algorithm list without a window: a title row, five group rows
// (Checksum, Message-Digest, SHA-1, SHA-2, Other algorithms) and the ten algorithm rows
// with check boxes below them, the ticked set, and the change callback. Every user action
// (a tick, a double click on an algorithm or a group, Select all, Select none, a digit
// key) reports the new set once, and only when it changed; SetHashes never reports.
//
// The window shows Rows() (rebuilding them with Rebuild() when it is shown and after a
// language change), draws the title and group rows grey, and forwards its notifications
// by row number.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "uHashAlgorithms.h"

class TNlsManager;

enum class THashListRowKind : std::uint8_t { hlrTitle, hlrGroup, hlrAlgorithm };
using enum THashListRowKind;

struct THashListRow {
  THashListRowKind Kind = hlrAlgorithm;
  std::string Caption;
  TNxHash Hash = hshCrc32;  // algorithm rows
  int Group = -1;           // algorithm rows: the row number of their group row
  bool Checked = false;     // algorithm rows
  bool Focusable() const { return Kind != hlrTitle; }
  bool HasCheckBox() const { return Kind == hlrAlgorithm; }
};

class THashListModel {
 public:
  using TChangeCallback = std::function<void(TNxHashes AHashes)>;

  explicit THashListModel(const TNlsManager& ATexts);

  // The ticked set; the rows follow at once, and no callback is raised.
  void SetHashes(TNxHashes AHashes);
  TNxHashes Hashes() const { return FHashes; }
  void SetChangeCallback(TChangeCallback ACallback) { FCallback = std::move(ACallback); }

  // The rows again, with the captions of the current language.
  void Rebuild();
  const std::vector<THashListRow>& Rows() const { return FRows; }
  int RowOf(TNxHash AHash) const;

  // A check box clicked: the algorithm row's tick set to AChecked. Other rows ignore it.
  void SetChecked(int ARow, bool AChecked);
  // A double click: an algorithm row flips; a group row flips each of its algorithms.
  void Toggle(int ARow);
  void SelectAll();
  void SelectNone();
  // The digit keys: 1 to 9 and 0 flip the first to tenth algorithm row, counted in list
  // order (title and group rows are not counted). False for any other key.
  bool DigitKey(char AKey);

 private:
  void Change(TNxHashes AHashes);

  const TNlsManager& FTexts;
  TNxHashes FHashes;
  TChangeCallback FCallback;
  std::vector<THashListRow> FRows;
};
