#pragma once
// The recently opened or saved checksum lists, newest first, with a capacity: the model
// behind the "Reopen" menu, and its file "Recent Lists" in the settings folder. Names
// are compared without regard to the case of A-Z.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* RecentListsFileName = "Recent Lists";
inline constexpr int DefaultMRUSize = 10;
// Capacities from here on are refused.
inline constexpr int MRUSizeLimit = 100;

// What happens to an entry after its click was handled.
inline constexpr int mraNone = 0;
inline constexpr int mraMoveToTop = 1;  // the preset
inline constexpr int mraRemove = 2;

class TRecentlyUsedFile {
 public:
  explicit TRecentlyUsedFile(std::string AFileName) : FFileName(std::move(AFileName)) {}
  bool Exists() const;
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(std::string AFileName) { FFileName = std::move(AFileName); }

 private:
  std::string FFileName;
};
using IRecentlyUsedFile = std::shared_ptr<TRecentlyUsedFile>;

class TMRUList;
// AAction arrives as mraMoveToTop; the handler may change it.
using TOpenRecentFileEvent = std::function<void(TMRUList& ASender, const std::string& AFileName, int& AAction)>;
// An entry was added or deleted.
using TMRUChangedEvent = std::function<void(TMRUList& ASender)>;

class TMRUList {
 public:
  // A capacity out of range (negative, or MRUSizeLimit and above) gives the default.
  explicit TMRUList(int AMRUSize = DefaultMRUSize);
  // A copy would share its entries with the original.
  TMRUList(const TMRUList&) = delete;
  TMRUList& operator=(const TMRUList&) = delete;
  TMRUList(TMRUList&&) = default;
  TMRUList& operator=(TMRUList&&) = default;

  // The file becomes entry 1 (an entry 1 naming it already stays as spelt); later
  // entries naming it and entries beyond the capacity go. Nothing at capacity 0.
  void AddFile(const std::string& AFileName);
  void RemoveFile(const std::string& AFileName);
  void ResetFiles();

  int MRUSize() const { return FMRUSize; }
  // Ignored when unchanged, negative or MRUSizeLimit and above; entries beyond a smaller
  // capacity are deleted.
  void SetMRUSize(int AValue);
  // The menu is usable only with a capacity.
  bool Enabled() const { return FMRUSize > 0; }

  int Count() const { return static_cast<int>(FFiles.size()); }
  // Entry AIndex + 1.
  const IRecentlyUsedFile& File(int AIndex) const { return FFiles.at(static_cast<std::size_t>(AIndex)); }
  std::vector<std::string> FileNames() const;
  // The menu caption of entry AIndex + 1.
  std::string Caption(int AIndex) const;
  // A click on entry AIndex + 1: the open handler decides what becomes of the entry.
  void Click(int AIndex);

  // False when the file is missing or unreadable or the capacity is 0. Otherwise its
  // first non-blank lines, up to the capacity, become the entries in file order, with
  // one change event, and true.
  bool LoadFromFile(const std::string& AFileName);
  // One name per line, CR LF after each. Without entries the file is deleted and the
  // result false; otherwise true when the file was written.
  bool SaveToFile(const std::string& AFileName) const;

  void OnOpenRecentFile(TOpenRecentFileEvent AEvent) { FOnOpenRecentFile = std::move(AEvent); }
  void OnChanged(TMRUChangedEvent AEvent) { FOnChanged = std::move(AEvent); }

 private:
  std::vector<IRecentlyUsedFile> FFiles;
  int FMRUSize;
  TOpenRecentFileEvent FOnOpenRecentFile;
  TMRUChangedEvent FOnChanged;

  // AddFile without the change event; true when an entry came or went.
  bool InsertFile(const std::string& AFileName);
  bool Trim();
  void Changed();
};

// "Recent Lists" in the settings folder (once the settings are loaded). Saving creates the
// folder when needed, and neither writes nor deletes anything in read-only mode.
bool LoadRecentLists(TMRUList& AList);
bool SaveRecentLists(const TMRUList& AList);

// "&1: name" to "&9: name", "1&0: name", then "11: name" and on: the digit underlined is
// the menu accelerator. Ampersands of the name are doubled so that they show as such.
std::string MRUEntryCaption(int ANumber, std::string_view AFileName);
