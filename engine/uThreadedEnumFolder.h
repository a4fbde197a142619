#pragma once
// The owner's side of a folder listing: collects what to list, runs the listing on its
// task, answers the busy window (count and Cancel) and calls the end callback exactly
// once, whether the listing finished, found nothing, was canceled or failed.
//
// The busy window itself belongs to the window layer; this class decides when it is
// needed: StartOperation gives the listing a moment, and only a listing still running
// afterwards asks for the window. Owner's thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NxLib.FolderReader.h"
#include "NxLib.Task.h"

// How long a listing may take before the busy window appears, and how often the window
// asks for the running count.
inline constexpr int BusyWindowDelayMs = 1000;
inline constexpr int BusyWindowCountIntervalMs = 1000;

enum class TNxEnumFolderStart : std::uint8_t {
  esNotStarted,      // a listing runs already, or there is no folder: nothing happened
  esEnded,           // done within the delay; the end callback has run
  esShowBusyWindow,  // still running: show the busy window until OnBusyEnd
};
using enum TNxEnumFolderStart;

class TThreadedEnumFolder {
 public:
  using TNotifyEvent = std::function<void(TThreadedEnumFolder& Sender)>;
  using TCountEvent = std::function<void(TThreadedEnumFolder& Sender, std::int64_t ACount)>;

  // ADispatcher wakes the owner's thread for the task's messages; AReader reads the folders.
  explicit TThreadedEnumFolder(TNxTaskDispatcher& ADispatcher, TNxFolderReader& AReader = PlatformFolderReader());
  // A running listing is canceled and waited for; its end is still reported.
  ~TThreadedEnumFolder();
  TThreadedEnumFolder(const TThreadedEnumFolder&) = delete;
  TThreadedEnumFolder& operator=(const TThreadedEnumFolder&) = delete;

  // Blank names are ignored.
  void SetFolder(const std::string& AFolder, bool ARecursive);
  void SetFolders(const std::vector<std::string>& AFolders, bool ARecursive);
  // Paths handed through unchanged: they come back in the sorted result.
  void SetList(std::vector<std::string> AValue);
  void SetEndOperationCallback(TNotifyEvent ACallback) { FEndCallback = std::move(ACallback); }

  TNxEnumFolderStart StartOperation(int AWaitMs = BusyWindowDelayMs);
  // The busy window's timer: asks for the count; false when no listing runs any more.
  bool RequestCount();
  // The busy window's Cancel (also Esc and closing it): the listing stops at its next entry.
  void Cancel();

  // The identifier of the last message from the task (EnumFolderMsg); -1 before any.
  int GetResult() const { return FResult; }
  bool Running() const { return FTask != nullptr; }
  // The sorted paths after a finished listing; empty otherwise.
  const std::vector<std::string>& List() const { return FList; }
  std::vector<std::string> TakeList() { return std::move(FList); }
  // Beside the sorted paths: each one's size as listed, -1 where it is not known.
  std::vector<std::int64_t> TakeSizes() { return std::move(FSizes); }

  // For the busy window: the status line ("%s files to add.") and its closing, right
  // after the end callback. The listing is freed by its creator once StartOperation has
  // returned, never inside a callback.
  TCountEvent OnCount;
  TNotifyEvent OnBusyEnd;

 private:
  void TaskMessage(TNxTaskMessage& AMessage);
  void TaskTerminated();

  TNxTaskMonitor FTaskMonitor;
  std::unique_ptr<TNxTaskControl> FTask;
  TNxFolderReader& FReader;
  std::vector<std::string> FFolders;
  std::vector<std::string> FList;
  std::vector<std::int64_t> FSizes;
  TNotifyEvent FEndCallback;
  int FResult = -1;
  bool FRecursive = false;
  bool FDone = false;
};
