#include "uThreadedEnumFolderWorker.h"

#include <algorithm>

#include "NxLib.PathNames.h"
#include "uCommonUtils.h"
#include "uFileHashInfo.h"

namespace {

// On POSIX a trailing backslash is part of the folder's name.
bool EndsWithSeparator(const std::string& AName) { return !AName.empty() && IsPathDelimiter(AName.back()); }

}  // namespace

void SortUniqueFileNames(std::vector<std::string>& ANames, std::vector<std::int64_t>& ASizes) {
  std::vector<std::size_t> order(ANames.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t A, std::size_t B) { return CompareFileNames(ANames[A], ANames[B]) < 0; });
  std::vector<std::string> names;
  std::vector<std::int64_t> sizes;
  names.reserve(order.size());
  sizes.reserve(order.size());
  for (std::size_t i : order) {
    if (!names.empty() && SameFileName(names.back(), ANames[i])) continue;
    names.push_back(std::move(ANames[i]));
    sizes.push_back(i < ASizes.size() ? ASizes[i] : -1);
  }
  ANames = std::move(names);
  ASizes = std::move(sizes);
}

void SortUniqueFileNames(std::vector<std::string>& ANames) {
  std::vector<std::int64_t> sizes;
  SortUniqueFileNames(ANames, sizes);
}

TThreadedEnumFolderWorker::TThreadedEnumFolderWorker(std::vector<std::string> AFolders,
                                                     std::vector<std::string> AList, bool ARecursive,
                                                     TNxFolderReader& AReader)
    : FFolders(std::move(AFolders)), FList(std::move(AList)), FSizes(FList.size(), -1), FReader(AReader),
      FRecursive(ARecursive) {}

void TThreadedEnumFolderWorker::DoEnumFolder(TNxTaskContext& ATask) {
  FTask = &ATask;
  try {
    // A 32-bit program on 64-bit Windows would otherwise list SysWOW64 when asked for
    // System32, and the queue would hash other files than the user chose.
    const TNxWow64RedirectionGuard redirection;
    for (const std::string& folder : FFolders) {
      if (FCanceled) break;
      EnumFolder(folder);
    }
    if (FCanceled) {
      SendResult({EnumFolderMsg::Canceled, {}});
    } else if (FList.empty()) {
      SendResult({EnumFolderMsg::NothingFound, {}});
    } else {
      SortUniqueFileNames(FList, FSizes);
      auto result = std::make_unique<TNxPathList>();
      result->Items = std::move(FList);
      result->Sizes = std::move(FSizes);
      SendResult({EnumFolderMsg::Finished, std::unique_ptr<TNxTaskObject>(std::move(result))});
    }
  } catch (...) {  // out of memory: the owner learns that the listing failed
    FList.clear();
    FSizes.clear();
    SendResult({EnumFolderMsg::Failed, {}});
  }
}

void TThreadedEnumFolderWorker::EnumFolder(const std::string& AFolder) {
  // Depth first without recursion: a tree as deep as the longest path allows must not
  // exhaust the thread's stack.
  std::vector<std::string> pending{AFolder};
  std::vector<std::string> subfolders;
  while (!pending.empty() && !FCanceled) {
    const std::string folder = std::move(pending.back());
    pending.pop_back();
    if (!FirstVisit(folder)) continue;
    subfolders.clear();
    ReadOneFolder(folder, subfolders);
    pending.insert(pending.end(), std::make_move_iterator(subfolders.rbegin()),
                   std::make_move_iterator(subfolders.rend()));
    if (CheckMessages()) break;
  }
}

void TThreadedEnumFolderWorker::ReadOneFolder(const std::string& AFolder, std::vector<std::string>& ASubfolders) {
  const std::string prefix = EndsWithSeparator(AFolder) ? AFolder : AFolder + FolderSeparator;
  // A folder that cannot be read (missing, access denied) contributes nothing.
  FReader.ReadFolder(prefix, [&](const TNxFolderEntry& AEntry) {
    if (!AEntry.IsFolder) {
      FList.push_back(prefix + AEntry.Name);
      FSizes.push_back(AEntry.Size);
    }
    else if (FRecursive && !AEntry.Name.starts_with('.'))  // hidden by convention, like ".git"
      ASubfolders.push_back(prefix + AEntry.Name);
    return !CheckMessages();
  });
}

bool TThreadedEnumFolderWorker::FirstVisit(const std::string& AFolder) {
  TNxFolderIdentity identity;
  // Without an identity the folder is listed; a loop still ends where names grow too long.
  return !FReader.IdentifyFolder(AFolder, identity) || FVisited.insert(identity).second;
}

bool TThreadedEnumFolderWorker::CheckMessages() {
  if (FTask->Terminated()) FCanceled = true;
  TNxTaskMessage message;
  if (!FCanceled && FTask->TryReceive(message)) {
    if (message.MsgID == EnumFolderMsg::Cancel)
      FCanceled = true;
    else if (message.MsgID == EnumFolderMsg::ReportCount)
      FTask->TrySend({EnumFolderMsg::Count, static_cast<std::int64_t>(FList.size())});  // a lost count is harmless
  }
  return FCanceled;
}

void TThreadedEnumFolderWorker::SendResult(TNxTaskMessage AMessage) { FTask->Send(std::move(AMessage)); }
