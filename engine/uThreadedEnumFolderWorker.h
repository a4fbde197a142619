#pragma once
// The listing of folders on the "EnumFolder" task: every file of the given folders
// (optionally of all their subfolders) joined to the paths handed in, sorted in the
// queue's name order, each path once. The owner cancels it and asks for the running
// count through messages.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "NxLib.FolderReader.h"
#include "NxLib.Task.h"

// Message identifiers, task to owner and owner to task.
namespace EnumFolderMsg {
inline constexpr std::uint16_t Failed = 0;
inline constexpr std::uint16_t Canceled = 1;
inline constexpr std::uint16_t Finished = 2;      // TNxPathList, owned by the receiver
inline constexpr std::uint16_t NothingFound = 3;
inline constexpr std::uint16_t Count = 4;         // paths collected so far
inline constexpr std::uint16_t Cancel = 4097;
inline constexpr std::uint16_t ReportCount = 4098;
}  // namespace EnumFolderMsg

inline constexpr const char* EnumFolderTaskName = "EnumFolder";

// Paths as they travel in a message.
class TNxPathList final : public TNxTaskObject {
 public:
  std::vector<std::string> Items;
  // Beside each item: its size as listed, or -1 where the queue has to look (paths handed
  // through, links).
  std::vector<std::int64_t> Sizes;
};

// Sorted in the queue's name order, stably, and with every later name that the queue
// would take for the same file removed.
void SortUniqueFileNames(std::vector<std::string>& ANames);
// The same, with ASizes (one per name) kept beside their names.
void SortUniqueFileNames(std::vector<std::string>& ANames, std::vector<std::int64_t>& ASizes);

class TThreadedEnumFolderWorker {
 public:
  TThreadedEnumFolderWorker(std::vector<std::string> AFolders, std::vector<std::string> AList, bool ARecursive,
                            TNxFolderReader& AReader);
  // The task's body; sends exactly one of Failed, Canceled, Finished or NothingFound.
  void DoEnumFolder(TNxTaskContext& ATask);

 private:
  void EnumFolder(const std::string& AFolder);
  // Reads one folder; its subfolders go to ASubfolders when recursive.
  void ReadOneFolder(const std::string& AFolder, std::vector<std::string>& ASubfolders);
  // A folder already listed under this or another name is not listed again.
  bool FirstVisit(const std::string& AFolder);
  // Answers a waiting message; true once the owner has canceled.
  bool CheckMessages();
  void SendResult(TNxTaskMessage AMessage);

  TNxTaskContext* FTask = nullptr;
  std::vector<std::string> FFolders;
  std::vector<std::string> FList;
  std::vector<std::int64_t> FSizes;  // beside FList
  std::set<TNxFolderIdentity> FVisited;
  TNxFolderReader& FReader;
  bool FRecursive;
  bool FCanceled = false;
};
