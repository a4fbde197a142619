#include "uMru.h"

#include "NxLib.SafeFile.h"
#include "NxLib.SettingsPaths.h"
#include "NxLib.Unicode.h"
#include "uCommonUtils.h"
#include "uSettingsStore.h"
#include "uText.h"

namespace {

bool IsValidMRUSize(int AValue) { return AValue >= 0 && AValue < MRUSizeLimit; }

std::string Utf16BytesToUtf8(std::string_view ABytes, bool ABigEndian) {
  std::u16string text(ABytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(ABytes[2 * i]);
    const auto second = static_cast<unsigned char>(ABytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(ABigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return Utf16ToUtf8(text);
}

// A byte-order mark decides the encoding; without one the file is in the ANSI code page.
std::string DecodeListText(std::string_view ABytes) {
  if (ABytes.starts_with("\xEF\xBB\xBF")) return Utf16ToUtf8(Utf8ToUtf16(ABytes.substr(3)));
  if (ABytes.starts_with("\xFF\xFE")) return Utf16BytesToUtf8(ABytes.substr(2), false);
  if (ABytes.starts_with("\xFE\xFF")) return Utf16BytesToUtf8(ABytes.substr(2), true);
  return AnsiToUtf8(ABytes);
}

// Breaks at CR LF, LF or a lone CR; a break at the very end opens no further line.
std::vector<std::string> SplitLines(std::string_view AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < AText.size()) {
    const std::size_t end = AText.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(AText.substr(start));
      break;
    }
    lines.emplace_back(AText.substr(start, end - start));
    start = end + (AText[end] == '\r' && end + 1 < AText.size() && AText[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

bool TRecentlyUsedFile::Exists() const { return FileExistsByName(FFileName); }

TMRUList::TMRUList(int AMRUSize) : FMRUSize(IsValidMRUSize(AMRUSize) ? AMRUSize : DefaultMRUSize) {}

void TMRUList::Changed() {
  if (FOnChanged) FOnChanged(*this);
}

bool TMRUList::Trim() {
  if (FFiles.size() <= static_cast<std::size_t>(FMRUSize)) return false;
  FFiles.resize(static_cast<std::size_t>(FMRUSize));
  return true;
}

void TMRUList::AddFile(const std::string& AFileName) {
  if (InsertFile(AFileName)) Changed();
}

bool TMRUList::InsertFile(const std::string& AFileName) {
  if (FMRUSize <= 0) return false;
  bool changed = false;
  if (FFiles.empty() || !SameTextAscii(FFiles.front()->GetFileName(), AFileName)) {
    FFiles.insert(FFiles.begin(), std::make_shared<TRecentlyUsedFile>(AFileName));
    changed = true;
  }
  for (auto it = FFiles.begin() + 1; it != FFiles.end();) {
    if (SameTextAscii((*it)->GetFileName(), AFileName)) {
      it = FFiles.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  return Trim() || changed;
}

void TMRUList::RemoveFile(const std::string& AFileName) {
  const auto removed = std::erase_if(
      FFiles, [&](const IRecentlyUsedFile& AFile) { return SameTextAscii(AFile->GetFileName(), AFileName); });
  if (removed > 0) Changed();
}

void TMRUList::ResetFiles() {
  if (FFiles.empty()) return;
  FFiles.clear();
  Changed();
}

void TMRUList::SetMRUSize(int AValue) {
  if (AValue == FMRUSize || !IsValidMRUSize(AValue)) return;
  FMRUSize = AValue;
  // The list file must not keep entries the menu no longer shows.
  if (Trim()) Changed();
}

std::vector<std::string> TMRUList::FileNames() const {
  std::vector<std::string> names;
  for (const IRecentlyUsedFile& file : FFiles) names.push_back(file->GetFileName());
  return names;
}

std::string TMRUList::Caption(int AIndex) const { return MRUEntryCaption(AIndex + 1, File(AIndex)->GetFileName()); }

void TMRUList::Click(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  // Copied: the handler may change the list.
  const std::string name = FFiles[static_cast<std::size_t>(AIndex)]->GetFileName();
  int action = mraMoveToTop;
  if (FOnOpenRecentFile) FOnOpenRecentFile(*this, name, action);
  if (action == mraMoveToTop)
    AddFile(name);
  else if (action == mraRemove)
    RemoveFile(name);
}

bool TMRUList::LoadFromFile(const std::string& AFileName) {
  if (FMRUSize <= 0) return false;
  TNxBytes bytes;
  if (!ReadFileContents(AFileName, bytes)) return false;
  std::vector<std::string> names;
  for (std::string& line :
       SplitLines(DecodeListText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))))
    if (!TrimControlAndSpace(line).empty() && names.size() < static_cast<std::size_t>(FMRUSize))
      names.push_back(std::move(line));
  // Last name first, so that the file's first line ends as entry 1; the file is one
  // change, not one per line.
  bool changed = false;
  for (auto it = names.rbegin(); it != names.rend(); ++it) changed = InsertFile(*it) || changed;
  if (changed) Changed();
  return true;
}

bool TMRUList::SaveToFile(const std::string& AFileName) const {
  if (FFiles.empty()) {
    DeleteFileByName(AFileName);
    return false;
  }
  std::string text;
  for (const IRecentlyUsedFile& file : FFiles) text += file->GetFileName() + "\r\n";
  // The ANSI code page is the file's own encoding, but a name it cannot hold would come
  // back as question marks: then UTF-8 with a mark, which the reader detects.
  const std::string ansi = Utf8ToAnsi(text);
  if (AnsiToUtf8(ansi) == text) return ReplaceFileContents(AFileName, ansi);
  return ReplaceFileContents(AFileName, "\xEF\xBB\xBF" + text);
}

bool LoadRecentLists(TMRUList& AList) {
  const std::string folder = GetSettingsPath();
  return !folder.empty() && AList.LoadFromFile(folder + RecentListsFileName);
}

bool SaveRecentLists(const TMRUList& AList) {
  const std::string folder = GetSettingsPath();
  if (folder.empty() || IsReadOnly()) return false;
  // The settings themselves may never have been saved: their folder may not exist yet.
  if (AList.Count() > 0 && !ForceFolders(folder)) return false;
  return AList.SaveToFile(folder + RecentListsFileName);
}

std::string MRUEntryCaption(int ANumber, std::string_view AFileName) {
  std::string caption = std::to_string(ANumber);
  if (ANumber >= 1 && ANumber <= 9)
    caption.insert(0, 1, '&');
  else if (ANumber == 10)
    caption = "1&0";
  caption += ": ";
  for (const char c : AFileName) {
    if (c == '&') caption += '&';
    caption += c;
  }
  return caption;
}
