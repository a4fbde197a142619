/*
 * Keeps the algorithm list's rows and its ticked set in step. Each user action builds a candidate
 * set and hands it to Change, which updates the tick marks through SetHashes and raises the
 * callback only when the set differs.
 */
#include "uHashListModel.h"

#include "NxLib.Locale.NLS.h"
#include "uTextIds.h"

THashListModel::THashListModel(const TNlsManager& ATexts) : FTexts(ATexts) { Rebuild(); }

void THashListModel::Rebuild() {
  FRows.clear();
  FRows.push_back({hlrTitle, FTexts.GetString(StrSelectHashAlgorithms)});
  struct Group {
    std::string Caption;
    TNxHashes Hashes;
  };
  // These are the algorithms named in the groups below; the last group takes every other one
  // through All() minus this set.
  const TNxHashes named{hshCrc32, hshMd5, hshSha1, hshSha224, hshSha256, hshSha384, hshSha512, hshSha512224,
                        hshSha512256};
  const Group groups[] = {
      {"Checksum", {hshCrc32}},
      {"Message-Digest", {hshMd5}},
      {"SHA-1", {hshSha1}},
      {"SHA-2", {hshSha224, hshSha256, hshSha384, hshSha512, hshSha512224, hshSha512256}},
      {FTexts.GetString(StrOtherAlgorithms), TNxHashes::All() - named},
  };
  for (const Group& g : groups) {
    // The group's row number is taken before the row is pushed, so its algorithm rows store the
    // index of their group row, which Toggle matches against.
    const int groupRow = static_cast<int>(FRows.size());
    FRows.push_back({hlrGroup, g.Caption});
    for (TNxHash h : g.Hashes)
      FRows.push_back({hlrAlgorithm, std::string(HashDisplayName(h)), h, groupRow, FHashes.Contains(h)});
  }
}

int THashListModel::RowOf(TNxHash AHash) const {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].Kind == hlrAlgorithm && FRows[i].Hash == AHash) return static_cast<int>(i);
  return -1;
}

void THashListModel::SetHashes(TNxHashes AHashes) {
  FHashes = AHashes;
  for (THashListRow& row : FRows)
    if (row.Kind == hlrAlgorithm) row.Checked = FHashes.Contains(row.Hash);
}

void THashListModel::Change(TNxHashes AHashes) {
  if (AHashes == FHashes) return;
  SetHashes(AHashes);
  if (FCallback) FCallback(FHashes);
}

void THashListModel::SetChecked(int ARow, bool AChecked) {
  if (ARow < 0 || ARow >= static_cast<int>(FRows.size()) || FRows[ARow].Kind != hlrAlgorithm) return;
  TNxHashes next = FHashes;
  if (AChecked)
    next.Include(FRows[ARow].Hash);
  else
    next.Exclude(FRows[ARow].Hash);
  Change(next);
}

void THashListModel::Toggle(int ARow) {
  // For the title row, Change receives the set unchanged, so nothing is reported.
  if (ARow < 0 || ARow >= static_cast<int>(FRows.size())) return;
  TNxHashes next = FHashes;
  auto flip = [&next](TNxHash AHash) {
    if (next.Contains(AHash))
      next.Exclude(AHash);
    else
      next.Include(AHash);
  };
  if (FRows[ARow].Kind == hlrAlgorithm) {
    flip(FRows[ARow].Hash);
  } else if (FRows[ARow].Kind == hlrGroup) {
    for (const THashListRow& row : FRows)
      if (row.Kind == hlrAlgorithm && row.Group == ARow) flip(row.Hash);
  }
  Change(next);
}

void THashListModel::SelectAll() { Change(TNxHashes::All()); }
void THashListModel::SelectNone() { Change({}); }

bool THashListModel::DigitKey(char AKey) {
  if (AKey < '0' || AKey > '9') return false;
  // '0' stands for the tenth algorithm row; '3' toggles the third.
  const int wanted = AKey == '0' ? 10 : AKey - '0';
  int n = 0;
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    // The counter grows only on algorithm rows, because the kind test short-circuits before it.
    if (FRows[i].Kind != hlrAlgorithm || ++n != wanted) continue;
    Toggle(static_cast<int>(i));
    return true;
  }
  return false;
}
