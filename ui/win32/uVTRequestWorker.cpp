/*
 * Runs one VirusTotal request on a task thread through WinINet. Execute opens the session and
 * connection, then Report posts a digest or Upload streams a file as a multipart body, and
 * ReadAnswer collects the status and the body. Each outcome is recorded in flags, which Execute
 * turns into exactly one final message in a fixed precedence, parsing only a complete body. The
 * handles are shared with Abort on the owner's thread under FLock. FAborted is checked under that
 * lock before each handle is made, so no handle is created after Abort has closed them.
 */
#include "uVTRequestWorker.h"

#include <algorithm>
#include <memory>

#include "NxLib.Stream.h"
#include "uCommonUtils.h"
#include "uVirusTotal.h"
#include "uWideText.h"

namespace {

// Long enough for a slow service, short enough that a dead one ends the request.
constexpr DWORD TimeoutMs = 30000;

void SetTimeouts(HINTERNET AHandle) {
  DWORD timeout = TimeoutMs;
  // Each phase gets the same 30 seconds.
  for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                             INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT,
                             INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
    InternetSetOptionW(AHandle, option, &timeout, sizeof timeout);
}

void Send(TNxTaskContext& ATask, std::uint16_t AMsgID, TNxTaskValue AValue = {}) {
  // The result of TrySend is not checked, so a message that cannot be posted is dropped.
  ATask.TrySend({AMsgID, std::move(AValue)});
}

bool WriteAll(HINTERNET ARequest, const char* AData, std::size_t ACount) {
  while (ACount > 0) {
    DWORD written = 0;
    // WinINet may accept fewer bytes than offered, so the loop writes again. A zero count counts
    // as failure, so the loop cannot spin.
    if (!InternetWriteFile(ARequest, AData, static_cast<DWORD>(ACount), &written) || written == 0) return false;
    AData += written;
    ACount -= written;
  }
  return true;
}

struct TEndpoint {
  std::mutex Lock;
  std::string Host;
  int Port = 0;
};
// The override is shared between the thread that sets it and the worker threads that read it,
// hence the lock.
TEndpoint& EndpointOverride() {
  static TEndpoint endpoint;
  return endpoint;
}

}  // namespace

void SetVTEndpointOverride(const std::string& AHost, int APort) {
  TEndpoint& endpoint = EndpointOverride();
  const std::lock_guard lock(endpoint.Lock);
  endpoint.Host = AHost;
  endpoint.Port = APort;
}

TVTRequestWorker::~TVTRequestWorker() { CloseHandles(); }

void TVTRequestWorker::Abort() {
  // The flag is set before the lock is taken, so a worker waiting for FLock finds it set and makes
  // no new handle.
  FAborted = true;
  CloseHandles();
}

void TVTRequestWorker::CloseHandles() {
  const std::lock_guard lock(FLock);
  // The request is closed before the connection and the connection before the root, children
  // before parents. Each pointer is set to null, so the destructor's second pass does nothing
  // after an Abort.
  for (HINTERNET* handle : {&FRequest, &FConnect, &FRoot}) {
    if (*handle) InternetCloseHandle(*handle);
    *handle = nullptr;
  }
}

bool TVTRequestWorker::Cancelled(TNxTaskContext& ATask) {
  if (FCancelled) return true;
  // Once cancelled, always cancelled, and later calls skip the queue.
  if (FAborted || ATask.Terminated()) return FCancelled = true;
  TNxTaskMessage message;
  // The queue is drained: any message other than Cancel is read and discarded.
  while (ATask.TryReceive(message))
    if (message.MsgID == VTMsg::Cancel) return FCancelled = true;
  return false;
}

void TVTRequestWorker::Execute(TNxTaskContext& ATask) {
  Send(ATask, VTMsg::Connecting);
  std::string host = VTApiHost;
  INTERNET_PORT port = FParams.UseHttps ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  {
    TEndpoint& endpoint = EndpointOverride();
    const std::lock_guard lock(endpoint.Lock);
    // An override replaces both host and port; an empty host leaves the service's address and the
    // port for the chosen scheme.
    if (!endpoint.Host.empty()) {
      host = endpoint.Host;
      port = static_cast<INTERNET_PORT>(endpoint.Port);
    }
  }
  {
    const std::lock_guard lock(FLock);
    // After an early Abort no handle is made, and the Cancelled check below then stops the
    // request.
    if (!FAborted) {
      FRoot = InternetOpenW(Utf8ToWide(VTUserAgent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
      if (FRoot) {
        SetTimeouts(FRoot);
        FConnect =
            InternetConnectW(FRoot, Utf8ToWide(host).c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
      }
    }
  }
  if (!Cancelled(ATask)) {
    if (FParams.Type == VTRequestUpload)
      Upload(ATask);
    else
      Report(ATask);
  }
  // The handles are closed before the final message, and the answer is already in FBody.
  CloseHandles();
  // Precedence: cancellation beats everything, then the rate limit, then a rejected key, then a
  // request never opened, then a body not fully read. An Abort after a 204 answer still ends as
  // Canceled.
  if (FAborted || FCancelled) {
    Send(ATask, VTMsg::Canceled);
  } else if (FRateExceeded) {
    Send(ATask, VTMsg::RateExceeded);
  } else if (FKeyRejected) {
    Send(ATask, VTMsg::InvalidKey);
  } else if (!FOpened) {
    Send(ATask, VTMsg::NoRequest);
  } else if (!FComplete) {
    Send(ATask, VTMsg::Incomplete);
  } else {
    Send(ATask, VTMsg::Parsing);
    if (FParams.Type == VTRequestUpload) {
      std::string link;
      const std::uint16_t msg = ReadScanJson(FBody, link);
      // The link is attached only when the answer held one.
      if (link.empty())
        Send(ATask, msg);
      else
        Send(ATask, msg, std::move(link));
    } else {
      std::unique_ptr<TVTRequestResult> result;
      const std::uint16_t msg = ReadVTJson(FBody, result);
      if (result)
        Send(ATask, msg, std::unique_ptr<TNxTaskObject>(std::move(result)));
      else
        Send(ATask, msg);
    }
  }
}

namespace {

HINTERNET OpenPost(HINTERNET AConnect, const char* APath, DWORD AFlags) {
  // The accept list must end with a null entry.
  const wchar_t* accept[] = {L"*/*", nullptr};
  return HttpOpenRequestW(AConnect, L"POST", Utf8ToWide(APath).c_str(), nullptr, nullptr, accept, AFlags, 0);
}

}  // namespace

void TVTRequestWorker::Report(TNxTaskContext& ATask) {
  const DWORD flags = INTERNET_FLAG_NO_UI | (FParams.UseHttps ? INTERNET_FLAG_SECURE : 0);
  HINTERNET request;
  {
    const std::lock_guard lock(FLock);
    if (FAborted) return;
    // This is made under the lock, so either Abort sees the handle and closes it, or Abort ran
    // first and no request is made.
    request = FRequest = OpenPost(FConnect, VTReportPath, flags);
  }
  // This is set before sending. Without it, the final message would be NoRequest rather than
  // Incomplete.
  FOpened = true;
  HttpAddRequestHeadersW(request, L"Cache-Control: no-cache\r\n", static_cast<DWORD>(-1),
                         HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
  std::string body = VTReportBody(FParams.Digest, FParams.Key);
  const wchar_t* headers = L"Content-Type: application/x-www-form-urlencoded\r\n";
  // A header length of -1 lets WinINet measure the null-terminated header string itself.
  const BOOL sent =
      HttpSendRequestW(request, headers, static_cast<DWORD>(-1), body.data(), static_cast<DWORD>(body.size()));
  // The body holds the key, so it is wiped as soon as the send returns, whatever the outcome.
  SecureZeroMemory(body.data(), body.size());
  // A Cancel that arrives during the send stops the request before its answer is read.
  if (sent && !Cancelled(ATask)) ReadAnswer(ATask, request, true);
}

void TVTRequestWorker::Upload(TNxTaskContext& ATask) {
  const DWORD flags =
      INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_CACHE_WRITE | (FParams.UseHttps ? INTERNET_FLAG_SECURE : 0);
  HINTERNET request;
  {
    const std::lock_guard lock(FLock);
    if (FAborted) return;
    request = FRequest = OpenPost(FConnect, VTScanPath, flags);
  }
  FOpened = true;
  HttpAddRequestHeadersW(request, (Utf8ToWide(VTMultipartContentTypeHeader()) + L"\r\n").c_str(),
                         static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
  HttpAddRequestHeadersW(request, L"Cache-Control: no-cache\r\n", static_cast<DWORD>(-1),
                         HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);

  // The file as it was hashed: a 32-bit program on 64-bit Windows must not be handed
  // the 32-bit twin of a system file.
  std::int64_t size = -1;
  TNxStreamPtr stream;
  {
    const TNxWow64RedirectionGuard redirection;
    const TPathType type = GetPathTypeAndSize(FParams.File, size);
    // FOpened is already set, so these early returns end with their own message followed by the
    // final Incomplete.
    if (size > VTUploadLimit) {
      Send(ATask, VTMsg::UploadTooLarge);
      return;
    }
    // A size of -1, left when the size could not be read, is refused here as empty.
    if (size <= 0) {
      Send(ATask, VTMsg::UploadEmpty);
      return;
    }
    if (type == pthNT)
      stream = std::make_unique<TNxNTFileStream>(FParams.File, NT_SYNCHRONIZE | NT_FILE_READ_DATA, NT_FILE_SHARE_READ,
                                                 NT_FILE_SYNCHRONOUS_IO_NONALERT | NT_FILE_NON_DIRECTORY_FILE);
    else
      stream = std::make_unique<TNxFileStream>(FParams.File, fmOpenRead | fmShareDenyWrite);
  }
  // A file that cannot be opened ends the request, and the final message is Incomplete.
  if (!stream->IsOpen()) return;

  std::string head = VTMultipartHead(FParams.Key, VTUploadFileName(FParams.File), DetectContentType(*stream));
  const std::string tail = VTMultipartTail();
  INTERNET_BUFFERSW buffers{};
  buffers.dwStructSize = sizeof buffers;
  // The announced length is head plus file plus tail, and the writes below must fill it exactly.
  buffers.dwBufferTotal = static_cast<DWORD>(head.size() + static_cast<std::size_t>(size) + tail.size());
  if (!HttpSendRequestExW(request, &buffers, nullptr, 0, 0)) {
    // The head carries the key and is wiped on every path.
    SecureZeroMemory(head.data(), head.size());
    return;
  }
  Send(ATask, VTMsg::UploadBegins);
  bool ok = WriteAll(request, head.data(), head.size());
  SecureZeroMemory(head.data(), head.size());
  std::int64_t sent = 0;
  int lastPercent = 0;
  char chunk[VTChunkSize];
  while (ok && sent < size) {
    // Reads never ask beyond the announced size, so a file that grew is cut at its hashed length.
    // With 10 bytes left and a larger chunk, only 10 bytes are requested.
    const std::int64_t got = stream->Read(chunk, std::min<std::int64_t>(sizeof chunk, size - sent));
    // A read error or an early end leaves sent below size, which the check after the loop catches.
    if (got <= 0) break;
    ok = WriteAll(request, chunk, static_cast<std::size_t>(got));
    if (!ok) break;
    sent += got;
    // Progress is sent only when the percentage rises, so many chunks inside one percent give a
    // single message.
    if (const int percent = VTUploadPercent(sent, size); percent > lastPercent) {
      lastPercent = percent;
      Send(ATask, VTMsg::UploadProgress, static_cast<std::int64_t>(percent));
    }
  }
  // A file that shrank meanwhile would leave the announced length unfilled: the request
  // is ended without its tail and fails, rather than sending a body the server cuts.
  ok = ok && sent == size && WriteAll(request, tail.data(), tail.size());
  // The request is ended even after a failed write, so the handle does not stay open mid-body.
  const BOOL ended = HttpEndRequestW(request, nullptr, 0, 0);
  if (!ok || !ended) return;
  Send(ATask, VTMsg::UploadSent);
  // An upload sends no Downloading message of its own.
  ReadAnswer(ATask, request, false);
}

void TVTRequestWorker::ReadAnswer(TNxTaskContext& ATask, HINTERNET ARequest, bool ANotify) {
  DWORD status = 0, length = sizeof status;
  // If the query fails, status stays 0 and the body is read as usual.
  HttpQueryInfoW(ARequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length,
                 nullptr);
  // Here 204 marks the rate limit and 403 a rejected key; in both cases the body is not read.
  if (status == 204) {
    FRateExceeded = true;
    return;
  }
  if (status == 403) {
    FKeyRejected = true;
    return;
  }
  if (ANotify) Send(ATask, VTMsg::Downloading);
  char chunk[VTChunkSize];
  for (;;) {
    DWORD got = 0;
    // A read failure leaves FComplete false, and the final message is Incomplete.
    if (!InternetReadFile(ARequest, chunk, sizeof chunk, &got)) return;
    if (got == 0) break;
    FBody.append(chunk, got);
    // No report is this large: stop reading and let the reader refuse it.
    if (FBody.size() > VTMaxResponseBody) break;
  }
  // This is reached at the body's end and also at the size cap, which leaves the refusal to the
  // reader.
  FComplete = true;
}
