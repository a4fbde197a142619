#pragma once
// A checksum list read on a task of its own, so that a list of a million lines never
// holds up the window: parsed and made into probe-pending records there (no name is
// looked up), handed to the owner whole at the end. Owner's thread only.

#include <functional>
#include <memory>
#include <string>

#include "NxLib.Task.h"
#include "uChecksumFiles.h"

class TThreadedListRead {
 public:
  using TNotifyEvent = std::function<void(TThreadedListRead& ASender)>;

  explicit TThreadedListRead(TNxTaskDispatcher& ADispatcher);
  // A read still running is waited for (a parse cannot stop half-way); its end is not reported.
  ~TThreadedListRead();
  TThreadedListRead(const TThreadedListRead&) = delete;
  TThreadedListRead& operator=(const TThreadedListRead&) = delete;

  // Reads AList with AReader, relative names starting from ABaseFolder (blank: the list's
  // folder). The end callback runs once, from the owner's message delivery, or at once
  // when no thread could be had (csfrInternalError).
  void Start(const std::string& AList, IChecksumFilePtr AReader, const std::string& ABaseFolder);
  void SetEndCallback(TNotifyEvent ACallback) { FEndCallback = std::move(ACallback); }
  bool Running() const { return FTask != nullptr; }
  TChecksumFileResult Result() const { return FResult; }
  // The records of a list that loaded, in the list's order.
  TNxFileHashInfoList TakeRecords() { return std::move(FRecords); }

 private:
  void TaskMessage(TNxTaskMessage& AMessage);
  void Ended();

  TNxTaskMonitor FTaskMonitor;
  std::unique_ptr<TNxTaskControl> FTask;
  TNxFileHashInfoList FRecords;
  TChecksumFileResult FResult = csfrInternalError;
  TNotifyEvent FEndCallback;
};
