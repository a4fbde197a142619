#pragma once
// The VirusTotal request on its "RequestVTReport" task, through WinINet: the report for
// a digest, or the streamed upload of a file. It talks to the dialog only through the
// task's messages (VTMsg) and sends exactly one final message.
//
// Cancel: the owner sends VTMsg::Cancel and calls Abort, which closes the Internet
// handles so that a call blocked on a slow server returns at once; time-outs bound the
// rest.

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "NxLib.Task.h"

struct TVTRequestParams {
  int Type = 1;           // VTRequestReport or VTRequestUpload
  std::string Key;        // never logged, never shown
  std::string Digest;     // report: upper-case hex
  std::string File;       // upload: the full file name
  bool UseHttps = true;
};

// Tests point the requests at a local imitation (host and port); an empty host brings
// back the service.
void SetVTEndpointOverride(const std::string& AHost, int APort);

class TVTRequestWorker {
 public:
  explicit TVTRequestWorker(TVTRequestParams AParams) : FParams(std::move(AParams)) {}
  ~TVTRequestWorker();
  TVTRequestWorker(const TVTRequestWorker&) = delete;
  TVTRequestWorker& operator=(const TVTRequestWorker&) = delete;

  // The task's body.
  void Execute(TNxTaskContext& ATask);
  // From the owner's thread: a blocking call returns, the request ends as canceled.
  void Abort();

 private:
  bool Cancelled(TNxTaskContext& ATask);
  void Report(TNxTaskContext& ATask);
  void Upload(TNxTaskContext& ATask);
  // The status and then the body (FComplete once read to its end).
  void ReadAnswer(TNxTaskContext& ATask, HINTERNET ARequest, bool ANotify);
  void CloseHandles();

  TVTRequestParams FParams;
  std::mutex FLock;  // guards the handles against Abort
  HINTERNET FRoot = nullptr, FConnect = nullptr, FRequest = nullptr;
  std::atomic<bool> FAborted{false};
  bool FCancelled = false, FOpened = false, FComplete = false, FRateExceeded = false, FKeyRejected = false;
  std::string FBody;
};
