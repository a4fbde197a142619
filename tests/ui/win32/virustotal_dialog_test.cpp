// The VirusTotal dialog for real, with WinINet talking to an imitation of the service: a
// small server on 127.0.0.1 that the system proxy setting points at, scripted per case.
// It sees what the program sends (absolute URLs, CONNECT for HTTPS) and answers as the
// case says; the dialog is driven with messages and read back from its controls.

#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <ws2tcpip.h>

#include <commctrl.h>
#include <shellapi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ToolDialogSupport.h"
#include "WindowShot.h"
#include "uMainMenu.h"
#include "uSettingsStore.h"
#include "uShellLaunch.h"
#include "uTranslation.h"
#include "uWebSearch.h"
#include "uWideText.h"
#include "wndMainForm.h"
#include "wndQueryVT.h"
#include "wndVTUploadConsentForm.h"

namespace {

using namespace QueryVTIds;

// SHA-1 given to every item in upper-case hex. The report request sends it as it is; the
// latest-report link uses it in lower case.
constexpr const char* Sha1Abc = "A9993E364706816ABA3E25717850C26C9CD0D89D";
// The key holds '&', '+' and '%', so the form body must show each one percent-encoded.
constexpr const char* TestKey = "k&ey+1%";

// One request as the fake service parsed it. Headers runs from the request line through the CRLF
// of the last header line; Body is what followed the blank line.
struct TRequest {
  std::string Method, Target, Headers, Body;
};

// The proxy's form of a request line's target: WinINet under Wine names the port.
std::string WithoutDefaultPort(std::string ATarget) {
  if (const std::size_t at = ATarget.find(":80/"); at != std::string::npos) ATarget.erase(at, 3);
  return ATarget;
}

// The service's imitation, as the proxy every request goes through.
class TFakeService {
 public:
  using THandler = std::function<std::string(const TRequest&)>;

  // The address has a zero port, so bind takes any free loopback port, which getsockname reads
  // back. The serving thread starts last, so FPort is already set when clients can connect.
  TFakeService() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    FListener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(FListener, 8);
    int length = sizeof address;
    getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Serve(); });
  }
  // Order matters. FStopping is set first, then Release wakes a handler held in WaitForRelease.
  // Closing the listener makes a blocked accept fail, so Serve leaves its loop before join.
  ~TFakeService() {
    FStopping = true;
    Release();
    closesocket(FListener);
    FThread.join();
    WSACleanup();
  }

  int Port() const { return FPort; }
  // Handle copies the handler under the same lock, so a new one applies from the next request that
  // finishes.
  void Answer(THandler AHandler) {
    const std::lock_guard lock(FLock);
    FHandler = std::move(AHandler);
  }
  // The answer waits until Release (or 10 s); an upload stops reading its body after the
  // first 64 KiB until then.
  void HoldAnswers() { FHold = true; }
  // Waiters check !FHold, so clearing it before the notify lets each of them return.
  void Release() {
    FHold = false;
    FReleased.notify_all();
  }
  // Returns a copy, so callers can read it while the thread keeps serving.
  std::vector<TRequest> Requests() {
    const std::lock_guard lock(FLock);
    return FRequests;
  }
  // Everything any client sent, as received.
  std::string Raw() {
    const std::lock_guard lock(FLock);
    return FRaw;
  }

 private:
  // Clients are served one at a time on this thread. Each connection carries one request and is
  // closed after its answer, so a held answer also delays the next connection.
  void Serve() {
    while (!FStopping) {
      const SOCKET client = accept(FListener, nullptr, nullptr);
      if (client == INVALID_SOCKET) break;
      Handle(client);
      shutdown(client, SD_BOTH);
      closesocket(client);
    }
  }

  // Returns on Release or after 10 s, whichever comes first, so a test that never releases still
  // ends.
  void WaitForRelease() {
    std::unique_lock lock(FLock);
    FReleased.wait_for(lock, std::chrono::seconds(10), [this] { return !FHold; });
  }

  // Appends one recv's worth, at most 16 KiB, both to AData and to the shared FRaw. Returns false
  // when the peer has closed or recv failed.
  bool ReceiveSome(SOCKET AClient, std::string& AData) {
    char buffer[16384];
    const int got = recv(AClient, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    AData.append(buffer, static_cast<std::size_t>(got));
    const std::lock_guard lock(FLock);
    FRaw.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  void Handle(SOCKET AClient) {
    std::string data;
    std::size_t end;
    // Reads until the blank line that ends the headers; a connection closed before that gets no
    // answer at all.
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
      if (!ReceiveSome(AClient, data)) return;
      // data is non-empty here, since ReceiveSome just appended at least one byte.
      if (data[0] == '\x16') {  // a TLS hello: this endpoint speaks none
        const std::string answer = "HTTP/1.1 400 No TLS here\r\n\r\n";
        send(AClient, answer.data(), static_cast<int>(answer.size()), 0);
        return;
      }
    }
    TRequest request;
    // end + 2 keeps the CRLF of the last header line, so each header, the last included, ends in
    // "\r\n".
    request.Headers = data.substr(0, end + 2);
    const std::size_t space = request.Headers.find(' ');
    request.Method = request.Headers.substr(0, space);
    request.Target = request.Headers.substr(space + 1, request.Headers.find(' ', space + 1) - space - 1);
    // A CONNECT is recorded but never reaches the handler. It is told the tunnel is open, then
    // gets plain text, one read of whatever the client sends next, and a close.
    if (request.Method == "CONNECT") {
      {
        const std::lock_guard lock(FLock);
        FRequests.push_back(request);
      }
      // A tunnel to an endpoint that speaks no TLS the client could trust.
      const std::string answer = "HTTP/1.1 200 Connection established\r\n\r\nthis is no TLS server\r\n";
      send(AClient, answer.data(), static_cast<int>(answer.size()), 0);
      std::string hello;
      ReceiveSome(AClient, hello);
      return;
    }
    std::size_t length = 0;
    std::string lower = request.Headers;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // The search runs on a lower-cased copy, so any capitalisation of the header is found. The 17
    // skips "\r\ncontent-length:", and stoul skips the spaces before the number. Without the
    // header, length stays 0 and the body is whatever came in with the headers.
    if (const std::size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
      length = std::stoul(lower.substr(at + 17));
    // Body bytes that arrived in the same reads as the headers.
    request.Body = data.substr(end + 4);
    bool paused = false;
    // Reads until Content-Length bytes have arrived or the connection ends. While answers are
    // held, reading pauses once, after more than 64 KiB, so the client stays mid-upload.
    while (request.Body.size() < length) {
      if (FHold && !paused && request.Body.size() > 65536) {
        paused = true;
        WaitForRelease();
      }
      if (!ReceiveSome(AClient, request.Body)) break;
    }
    // A held answer waits even when its body is already complete.
    if (FHold) WaitForRelease();
    THandler handler;
    {
      const std::lock_guard lock(FLock);
      FRequests.push_back(request);
      // The handler is copied under the lock and called outside it, so Answer and Requests never
      // wait on a handler that is running.
      handler = FHandler;
    }
    // With no handler set, the answer is a 500 with an empty body.
    const std::string answer = handler ? handler(request) : "HTTP/1.1 500 No script\r\nContent-Length: 0\r\n\r\n";
    send(AClient, answer.data(), static_cast<int>(answer.size()), 0);
  }

  SOCKET FListener = INVALID_SOCKET;
  int FPort = 0;
  std::thread FThread;
  std::atomic<bool> FStopping{false}, FHold{false};
  std::mutex FLock;
  std::condition_variable FReleased;
  THandler FHandler;
  std::vector<TRequest> FRequests;
  std::string FRaw;
};

// Content-Length is taken from the body and the connection is marked closed, which matches the
// one-request-per-connection server. Http(204, "", "No Content") gives a "204 No Content" status
// line with Content-Length: 0.
std::string Http(int AStatus, const std::string& ABody, const char* AReason = "OK") {
  return "HTTP/1.1 " + std::to_string(AStatus) + " " + AReason + "\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(ABody.size()) + "\r\nConnection: close\r\n\r\n" + ABody;
}

// The system proxy (the per-user Internet settings WinINet reads) points at the
// imitation while a test runs; what was there before comes back afterwards.
class TProxySetting {
 public:
  explicit TProxySetting(int APort, const std::wstring& AScheme = {}, bool AEnable = true) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0, nullptr, 0,
                    KEY_READ | KEY_WRITE, nullptr, &FKey, nullptr);
    FHadEnable = Read(L"ProxyEnable", FOldEnable);
    FHadServer = Read(L"ProxyServer", FOldServer);
    const DWORD enable = AEnable ? 1 : 0;
    RegSetValueExW(FKey, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof enable);
    const std::wstring server = AScheme + L"127.0.0.1:" + std::to_wstring(APort);
    // The REG_SZ size is in bytes and counts the terminating null.
    RegSetValueExW(FKey, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                   static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
  }
  // A value that existed is written back; one that did not is deleted. A nested setting restores
  // the outer one's values first, then the outer restores the originals.
  ~TProxySetting() {
    Restore(L"ProxyEnable", FHadEnable, FOldEnable, REG_DWORD);
    Restore(L"ProxyServer", FHadServer, FOldServer, REG_SZ);
    RegCloseKey(FKey);
  }

 private:
  bool Read(const wchar_t* AName, std::vector<BYTE>& AValue) {
    DWORD size = 0;
    // The first query only learns the size; it fails when the value is absent.
    if (RegQueryValueExW(FKey, AName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    AValue.resize(size);
    return RegQueryValueExW(FKey, AName, nullptr, nullptr, AValue.data(), &size) == ERROR_SUCCESS;
  }
  void Restore(const wchar_t* AName, bool AHad, const std::vector<BYTE>& AValue, DWORD AType) {
    if (AHad)
      RegSetValueExW(FKey, AName, 0, AType, AValue.data(), static_cast<DWORD>(AValue.size()));
    else
      RegDeleteValueW(FKey, AName);
  }
  HKEY FKey = nullptr;
  bool FHadEnable = false, FHadServer = false;
  std::vector<BYTE> FOldEnable, FOldServer;
};

// A file of ASize bytes in the temporary folder that starts as a PNG image; its path.
std::wstring WriteUploadFile(const wchar_t* AName, std::int64_t ASize) {
  wchar_t temp[MAX_PATH];
  // The path must fit MAX_PATH. If the file cannot be created, the path is still returned.
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + AName;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  DWORD written = 0;
  WriteFile(file, "\x89PNG\r\n\x1A\n", 8, &written, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = ASize;
  // Moving the pointer to ASize and setting the end there makes the file exactly ASize bytes long,
  // writing nothing after the first 8.
  SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  return path;
}

// The question before an upload, answered from the watcher's thread: Upload, with or
// without "Do not ask again" ticked.
std::function<void(HWND)> AnswerUpload(bool ADoNotAskAgain) {
  // The tick is sent synchronously, so it is set before the posted Upload click is handled.
  // Posting keeps the watcher's thread from blocking on the modal question.
  return [ADoNotAskAgain](HWND AQuestion) {
    if (ADoNotAskAgain) SendMessageW(GetDlgItem(AQuestion, VTUploadConsentIds::IdDoNotAskAgain), BM_CLICK, 0, 0);
    PostMessageW(AQuestion, WM_COMMAND, MAKEWPARAM(VTUploadConsentIds::IdUpload, BN_CLICKED), 0);
  };
}

class VirusTotalDialog : public ToolDialogs {
 protected:
  // Service is declared before Proxy, so it is built first and its port exists when Proxy is
  // built.
  VirusTotalDialog() : Proxy(Service.Port()) {
    // Pages the dialog opens are recorded, not shown.
    SetShellExecuteExFunc([this](SHELLEXECUTEINFOW& AInfo) {
      Opened.push_back(WideToUtf8(AInfo.lpFile ? AInfo.lpFile : L""));
      // A value above 32 reads as success to ShellExecuteEx callers.
      AInfo.hInstApp = reinterpret_cast<HINSTANCE>(42);
      return TRUE;
    });
    Settings()->SetVirusTotalApiKey(TestKey);
    // Plain HTTP, so requests pass through the proxy in clear text and can be read.
    Settings()->SetVirusTotalUseHttps(false);
  }
  ~VirusTotalDialog() override {
    // The dialog ends first, before the shell hook and the settings it uses are put back.
    Form.reset();
    SetShellExecuteExFunc(nullptr);
    Settings()->SetVirusTotalApiKey("");
    Settings()->SetVirusTotalUseHttps(true);
    Settings()->SetVirusTotalConfirmUpload(true);
  }

  static std::unique_ptr<TNxFileHashInfo> Item(const std::string& APath, std::int64_t ASize) {
    // The item carries a SHA-1 and an MD5 digest. ASize decides whether an upload is offered; see
    // the 100 MB case.
    auto info = std::make_unique<TNxFileHashInfo>(APath, APath, pthDos, ASize, 0, -1);
    info->SetDigest(hshSha1, Sha1Abc, dotHexUpperCase);
    info->SetDigest(hshMd5, "900150983CD24FB0D6963F7D28E17F72", dotHexUpperCase);
    return info;
  }
  // The dialog over AInfo, run until its request has ended.
  void Open(const TNxFileHashInfo& AInfo, bool AWait = true) {
    // Replaces any earlier dialog. With AWait false, Open may return while the request still runs.
    Form = std::make_unique<TQueryVirusTotalForm>();
    ASSERT_TRUE(Form->Create(Owner));
    Form->SetFileInfo(&AInfo);
    if (AWait) {
      ASSERT_TRUE(PumpUntil([&] { return !Form->Running(); }));
    }
  }
  std::wstring Text(int AId) { return TextOf(Form->Item(AId)); }
  bool Visible(int AId) { return IsWindowVisible(Form->Item(AId)) != FALSE; }

  TFakeService Service;
  TProxySetting Proxy;
  std::unique_ptr<TQueryVirusTotalForm> Form;
  std::vector<std::string> Opened;
};

TEST_F(VirusTotalDialog, ReportWithVerdicts) {
  // The scans list "B" before "a", and one of them is detected.
  Service.Answer([](const TRequest&) {
    return Http(200, R"({"response_code": 1, "permalink": "https://www.virustotal.com/r/1", "scan_date": "2014-01-02 03:04:05",
      "scans": {"B": {"detected": true, "result": "Trojan.X \" & calc"}, "a": {"detected": false, "result": null}}})");
  });
  const auto info = Item("C:\\data\\abc.txt", 3);
  Open(*info);
  const std::vector<TRequest> requests = Service.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Method, "POST");
  EXPECT_EQ(WithoutDefaultPort(requests[0].Target), "http://www.virustotal.com/vtapi/v2/file/report");
  // The form body holds the resource, then the key with & as %26, + as %2B and % as %25.
  EXPECT_EQ(requests[0].Body, std::string("resource=") + Sha1Abc + "&apikey=k%26ey%2B1%25") << "the key arrives as typed";
  EXPECT_NE(requests[0].Headers.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_NE(requests[0].Headers.find("User-Agent: Quorvex"), std::string::npos);

  EXPECT_TRUE(Form->ResultsShown());
  // One engine out of two detected the file: 1/2, shown as 50%.
  EXPECT_EQ(Text(IdStatus), L"Results: 1/2 (50%)");
  EXPECT_FALSE(Form->StatusClean());
  EXPECT_EQ(Text(IdReportDate), L"Report date: 2014-01-02 03:04:05");
  EXPECT_EQ(Text(IdFileName), L"abc.txt");
  const HWND list = Form->Item(IdResults);
  ASSERT_EQ(ListView_GetItemCount(list), 2);
  wchar_t cell[64];
  // Row 0 is "a" and row 1 is "B", though the answer lists B first and 'B' sorts before 'a' in
  // ASCII. So the rows are sorted without regard to case. The null result of "a" shows as "-".
  ListView_GetItemText(list, 0, 1, cell, 64);
  EXPECT_STREQ(cell, L"-");
  ListView_GetItemText(list, 1, 0, cell, 64);
  EXPECT_STREQ(cell, L"B");
  EXPECT_FALSE(Visible(IdRetry));

  // After row B is focused, IdSelectAll selects every row. SelectionText joins "name: result"
  // lines with CRLF, in row order.
  ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(Form->Handle(), WM_COMMAND, IdSelectAll, 0);
  EXPECT_EQ(Form->SelectionText(), "a: -\r\nB: Trojan.X \" & calc");
  // The verdict came from the network: it may not shape the browser's command line.
  std::vector<std::wstring> started;
  SetStartProcessFunc([&](const std::wstring& ACommandLine) {
    started.push_back(ACommandLine);
    return true;
  });
  SendMessageW(Form->Handle(), WM_COMMAND, IdSearchOnline, 0);  // the focused row: B
  SetStartProcessFunc(nullptr);
  if (!started.empty()) {  // a browser is registered in this prefix
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(started[0].c_str(), &count);
    ASSERT_NE(args, nullptr);
    bool oneArgument = false;
    // The quote inside the verdict is dropped, leaving the two spaces in "Trojan.X  & calc". That
    // whole text must appear within a single argument of the command line.
    for (int i = 0; i < count; ++i) oneArgument |= std::wstring(args[i]).find(L"Trojan.X  & calc") != std::wstring::npos;
    LocalFree(args);
    EXPECT_TRUE(oneArgument) << WideToUtf8(started[0]);
  }
  SaveWindowShot(Form->Handle(), "virustotal-results");
  // The fields are hwndFrom, idFrom and code: a click notification from the full-report link,
  // which opens the permalink through the recorded shell hook.
  NMHDR click{Form->Item(IdFullReport), static_cast<UINT_PTR>(IdFullReport), static_cast<UINT>(NM_CLICK)};
  SendMessageW(Form->Handle(), WM_NOTIFY, IdFullReport, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(Opened, std::vector<std::string>{"https://www.virustotal.com/r/1"});
  // The key never appeared unencoded in anything the service received.
  EXPECT_EQ(Service.Raw().find("k&ey+1%"), std::string::npos);
}

TEST_F(VirusTotalDialog, FailuresShowTheirTextAndButton) {
  struct Case {
    std::string Answer;
    const wchar_t* Text;
    const wchar_t* Button;  // nullptr: none
  };
  // Each answer is paired with the status text it must show and the caption of the Retry button,
  // if that button is visible.
  const Case cases[] = {
      {Http(204, "", "No Content"), L"API request rate exceeded.", L"Retry"},
      {Http(403, "", "Forbidden"), L"API key is invalid.", nullptr},
      {Http(200, "<html><body>Oops</body></html>"), L"Could not parse report.", nullptr},
      {Http(200, R"({"response_code": -2})"), L"Analysis of the file is in queue. Try again later.", L"Retry"},
      {Http(200, R"({"response_code": 0})"), L"Hash not found.", L"Upload"},
  };
  for (const Case& c : cases) {
    // The handler refers to c, which outlives the case, because Open waits for the request to end.
    Service.Answer([&](const TRequest&) { return c.Answer; });
    const auto info = Item("C:\\data\\abc.txt", 3);
    Open(*info);
    EXPECT_FALSE(Form->ResultsShown());
    EXPECT_EQ(Text(IdProgressText), c.Text);
    EXPECT_EQ(Visible(IdRetry), c.Button != nullptr) << WideToUtf8(c.Text);
    if (c.Button) {
      EXPECT_EQ(Text(IdRetry), c.Button);
    }
    if (c.Answer.find("403") != std::string::npos) SaveWindowShot(Form->Handle(), "virustotal-error");
    // The dialog is destroyed before the next case opens a new one.
    Form.reset();
  }
  // Too large to upload: the service is not offered the file.
  Service.Answer([](const TRequest&) { return Http(200, R"({"response_code": 0})"); });
  // 100 MB (100 * 1000 * 1000 bytes). The hash is not found, yet no Upload button is offered.
  const auto large = Item("C:\\data\\large.iso", 100LL * 1000 * 1000);
  Open(*large);
  EXPECT_EQ(Text(IdProgressText), L"Hash not found.");
  EXPECT_FALSE(Visible(IdRetry));
}

TEST_F(VirusTotalDialog, UploadStreamsTheFileAndCloses) {
  // 3 MiB + 17 bytes is more than 64 KiB, so a held upload pauses partway. The odd size also tests
  // the exact body length.
  const std::int64_t size = 3 * 1024 * 1024 + 17;
  const std::wstring path = WriteUploadFile(L"qv vt upload.png", size);
  Service.Answer([](const TRequest& ARequest) {
    // Requests to the report URL get "not found"; any other request, the scan, gets a permalink.
    if (ARequest.Target.ends_with("/report")) return Http(200, R"({"response_code": 0})");
    return Http(200, R"({"response_code": 1, "permalink": "https://www.virustotal.com/scan/2"})");
  });
  const auto info = Item(WideToUtf8(path), size);
  Open(*info);
  ASSERT_EQ(Text(IdRetry), L"Upload");
  SaveWindowShot(Form->Handle(), "virustotal-not-found");

  // Answers are held before the click, so the upload stalls after 64 KiB and the dialog stays in
  // its uploading state.
  Service.HoldAnswers();
  TDialogCloser question(VTUploadConsentCaption, AnswerUpload(false));
  SendMessageW(Form->Item(IdRetry), BM_CLICK, 0, 0);
  EXPECT_TRUE(question.Found());
  // Waits until the progress has moved past zero.
  ASSERT_TRUE(PumpUntil([&] { return Form->Uploading() && Form->RingProgress() > 0; }));
  EXPECT_EQ(Text(IdProgressText).rfind(L"Uploading... ", 0), 0u) << WideToUtf8(Text(IdProgressText));
  EXPECT_FALSE(IsWindowEnabled(Form->Item(IdClose)));
  SendMessageW(Form->Handle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(IsWindow(Form->Handle())) << "no closing while uploading";
  SaveWindowShot(Form->Handle(), "virustotal-uploading");
  // Released, the service reads the rest of the upload and answers. The dialog then opens the
  // permalink and closes.
  Service.Release();
  ASSERT_TRUE(PumpUntil([&] { return Form->Handle() == nullptr; })) << "the dialog closes after the upload";
  EXPECT_EQ(Opened, std::vector<std::string>{"https://www.virustotal.com/scan/2"});

  const std::vector<TRequest> requests = Service.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const TRequest& upload = requests[1];
  EXPECT_EQ(WithoutDefaultPort(upload.Target), "http://www.virustotal.com/vtapi/v2/file/scan");
  EXPECT_NE(upload.Headers.find(VTMultipartContentTypeHeader()), std::string::npos);
  const std::string head = VTMultipartHead(TestKey, "qv vt upload.png", "image/png");
  // The body is exactly the multipart head, every byte of the file and the tail, so the whole file
  // was streamed.
  ASSERT_EQ(upload.Body.size(), head.size() + static_cast<std::size_t>(size) + VTMultipartTail().size());
  EXPECT_EQ(upload.Body.substr(0, head.size()), head);
  EXPECT_EQ(upload.Body.substr(head.size(), 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_EQ(upload.Body.substr(upload.Body.size() - VTMultipartTail().size()), VTMultipartTail());
  DeleteFileW(path.c_str());
}

// The file goes nowhere before the user said yes; "Do not ask again" holds from then on.
TEST_F(VirusTotalDialog, UploadAsksFirst) {
  const std::wstring path = WriteUploadFile(L"qv vt question.png", 4096);
  Service.Answer([](const TRequest& ARequest) {
    if (ARequest.Target.ends_with("/report")) return Http(200, R"({"response_code": 0})");
    return Http(200, R"({"response_code": 1, "permalink": "https://www.virustotal.com/scan/3"})");
  });
  const auto info = Item(WideToUtf8(path), 4096);
  Open(*info);
  ASSERT_EQ(Text(IdRetry), L"Upload");

  std::wstring asked;
  {
    // Declined, with "Do not ask again" ticked: nothing sent, nothing remembered.
    TDialogCloser question(VTUploadConsentCaption, [&](HWND AQuestion) {
      asked = TextOf(GetDlgItem(AQuestion, VTUploadConsentIds::IdQuestion));
      SaveWindowShot(AQuestion, "virustotal-upload-question");
      SendMessageW(GetDlgItem(AQuestion, VTUploadConsentIds::IdDoNotAskAgain), BM_CLICK, 0, 0);
      PostMessageW(AQuestion, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(Form->Item(IdRetry), BM_CLICK, 0, 0);
    ASSERT_TRUE(question.Found());
  }
  EXPECT_EQ(asked, L"The file will be shared with VirusTotal and its partners. Upload it?");
  EXPECT_FALSE(Form->Running());
  EXPECT_TRUE(Visible(IdRetry)) << "the upload is still offered";
  // Only the report request so far; the declined upload sent nothing.
  EXPECT_EQ(Service.Requests().size(), 1u) << "only the report was asked for";
  EXPECT_TRUE(Settings()->VirusTotalConfirmUpload());

  {
    TDialogCloser question(VTUploadConsentCaption, AnswerUpload(true));
    SendMessageW(Form->Item(IdRetry), BM_CLICK, 0, 0);
    ASSERT_TRUE(question.Found());
  }
  ASSERT_TRUE(PumpUntil([&] { return Form->Handle() == nullptr; })) << "the dialog closes after the upload";
  // Report and scan.
  EXPECT_EQ(Service.Requests().size(), 2u);
  EXPECT_FALSE(Settings()->VirusTotalConfirmUpload());

  // Remembered: the next upload goes without the question.
  Open(*info);
  {
    // Built with no handler, it only watches; StopWatching tells whether the question appeared.
    TDialogCloser question(VTUploadConsentCaption);
    SendMessageW(Form->Item(IdRetry), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Form->Handle() == nullptr; }));
    EXPECT_FALSE(question.StopWatching()) << "asked again";
  }
  // Four requests: a report and a scan from each dialog.
  EXPECT_EQ(Service.Requests().size(), 4u);
  DeleteFileW(path.c_str());
}

TEST_F(VirusTotalDialog, CloseCancelsASlowRequestAndClosesAfterItsEnd) {
  // Held, so the request is still running when the close is asked for.
  Service.HoldAnswers();
  Service.Answer([](const TRequest&) { return Http(200, R"({"response_code": 0})"); });
  const auto info = Item("C:\\data\\abc.txt", 3);
  Open(*info, false);
  // Waits until the request's first bytes have reached the service.
  ASSERT_TRUE(PumpUntil([&] { return !Service.Raw().empty(); }));
  SaveWindowShot(Form->Handle(), "virustotal-progress");
  SendMessageW(Form->Handle(), WM_COMMAND, IDCANCEL, 0);  // Esc
  EXPECT_TRUE(IsWindow(Form->Handle())) << "refused while the request runs";
  EXPECT_EQ(Text(IdProgressText), L"Canceling...");
  SendMessageW(Form->Item(IdClose), BM_CLICK, 0, 0);  // a second close sends nothing more
  // Closing the request's handles aborts the blocked call on Windows; Wine lets it run
  // until the answer comes, so the answer is let go here.
  Service.Release();
  ASSERT_TRUE(PumpUntil([&] { return Form->Handle() == nullptr; })) << "closed once the request ended";
  EXPECT_FALSE(Form->Running());
}

TEST_F(VirusTotalDialog, LatestReportPageWithoutAKey) {
  // No item, and then an item without digests, open nothing. An item with a digest opens a URL
  // built from its SHA-1 in lower case.
  EXPECT_FALSE(ShowLatestReport(Owner, nullptr));
  const TNxFileHashInfo bare("C:\\data\\abc.txt", "C:\\data\\abc.txt", pthDos, 3, 0, -1);
  EXPECT_FALSE(ShowLatestReport(Owner, &bare));
  const auto info = Item("C:\\data\\abc.txt", 3);
  EXPECT_TRUE(ShowLatestReport(Owner, info.get()));
  EXPECT_EQ(Opened, std::vector<std::string>{
                        "https://www.virustotal.com/latest-report.html?resource=a9993e364706816aba3e25717850c26c9cd0d89d"});
  // Without a key the dialog asks nothing.
  Settings()->SetVirusTotalApiKey("");
  // With an empty key, the dialog starts no request, shows no progress text and sends nothing.
  Open(*info, false);
  EXPECT_FALSE(Form->Running());
  EXPECT_EQ(Text(IdProgressText), L"");
  EXPECT_TRUE(Service.Raw().empty());
}

// The Tools menu and the queue's context menu carry the entry; with nothing focused it
// waits greyed.
TEST_F(VirusTotalDialog, MainWindowOffersTheQuery) {
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  ASSERT_NE(form, nullptr);
  const HMENU bar = GetMenu(form);
  const UINT query = static_cast<UINT>(MenuCommandId(cmdQueryVirusTotal));
  HMENU tools = nullptr;
  // GetMenuState returns -1 for a command the submenu lacks, so the first submenu holding the
  // command is taken as Tools.
  for (int i = 0; i < GetMenuItemCount(bar) && !tools; ++i)
    if (const HMENU sub = GetSubMenu(bar, i); sub && GetMenuState(sub, query, MF_BYCOMMAND) != static_cast<UINT>(-1))
      tools = sub;
  ASSERT_NE(tools, nullptr);
  wchar_t caption[64] = {};
  GetMenuStringW(tools, query, caption, 64, MF_BYCOMMAND);
  EXPECT_STREQ(caption, L"Query VirusTotal...");
  // The form updates its items while the popup is being set up, so the greyed state is read after
  // this message.
  SendMessageW(form, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools), 0);
  EXPECT_TRUE(GetMenuState(tools, query, MF_BYCOMMAND) & MF_GRAYED) << "no item focused";
  SendMessageW(form, WM_COMMAND, query, 0);  // refused by the command table: nothing opens
  EXPECT_TRUE(Opened.empty());
  SendMessageW(form, WM_CLOSE, 0, 0);
  MSG msg;
  // Drains the messages left by the close, stopping at WM_QUIT or when none are left.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    DispatchMessageW(&msg);
  }
}

// Secure requests go straight to the imitation (Wine's WinINet cannot tunnel HTTPS
// through a proxy: it asserts on the unresolved server address). It sees a TLS hello,
// answers with no TLS at all, and the request fails without the key ever leaving.
TEST_F(VirusTotalDialog, HttpsIsUsedAndAnUntrustedEndpointGetsNoKey) {
  Settings()->SetVirusTotalUseHttps(true);
  // Nested inside the fixture's setting, this turns the proxy off so the connection goes direct.
  // It is restored before the fixture's setting.
  const TProxySetting direct(0, {}, false);
  SetVTEndpointOverride("127.0.0.1", Service.Port());
  const auto info = Item("C:\\data\\abc.txt", 3);
  Open(*info);
  // The override is cleared once the request has ended, so later tests use the normal endpoint.
  SetVTEndpointOverride({}, 0);
  const std::string raw = Service.Raw();
  ASSERT_GE(raw.size(), 3u);
  EXPECT_EQ(raw[0], '\x16') << "a TLS handshake record";
  EXPECT_EQ(raw[1], '\x03');
  EXPECT_EQ(Text(IdProgressText), L"Could not connect to VirusTotal.");
  EXPECT_TRUE(Visible(IdRetry));
  // Neither the form field nor the encoded key appears in what was sent.
  EXPECT_EQ(raw.find("apikey"), std::string::npos);
  EXPECT_EQ(raw.find("k%26ey"), std::string::npos);
}

}  // namespace
