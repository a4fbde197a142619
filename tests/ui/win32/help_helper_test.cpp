// The help bridge under Wine: each help request through the HtmlHelpW seam, the file
// rules (missing file, same file in other case, a new file), and the built help files (the
// English one and the German translation's) read back, by HTML Help itself and through
// the ITS storage that HTML Help reads with.

#include <gtest/gtest.h>

#include <windows.h>

#include <htmlhelp.h>
#include <objbase.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "uHelpFile.h"
#include "uHelpHelper.h"
#include "uWideText.h"

namespace {

struct TCall {
  HWND Owner;
  std::wstring File;  // "(none)" for a null file
  UINT Command;
  DWORD_PTR Data;
  std::wstring Keyword;  // HH_DISPLAY_INDEX: the text Data points to, read during the call
};

// Records every HtmlHelpW call while it lives; HTML Help "opens" window Answer.
class THtmlHelpRecorder {
 public:
  THtmlHelpRecorder() {
    SetHtmlHelpFunc([this](HWND AOwner, const wchar_t* AFile, UINT ACommand, DWORD_PTR AData) {
      TCall call{AOwner, AFile ? AFile : L"(none)", ACommand, AData, {}};
      if (ACommand == HH_DISPLAY_INDEX && AData) call.Keyword = reinterpret_cast<const wchar_t*>(AData);
      Calls.push_back(call);
      return Answer;
    });
  }
  ~THtmlHelpRecorder() { SetHtmlHelpFunc({}); }
  std::vector<TCall> Calls;
  HWND Answer = reinterpret_cast<HWND>(0x4242);
};

std::string WindowsName(std::string APath) {
  for (char& c : APath)
    if (c == '/') c = '\\';
  return APath;
}

}  // namespace

TEST(HelpHelper, EachRequestBecomesItsHtmlHelpCall) {
  TTempFiles files;
  const std::string helpFile = WindowsName(files.Write("Quorvex.chm", "help"));
  const std::wstring wideFile = Utf8ToWide(helpFile);
  const HWND owner = reinterpret_cast<HWND>(0x1234);
  const wchar_t keyword[] = L"digest";
  const wchar_t topic[] = L"/html/menus.html";
  const struct {
    UINT Command;
    DWORD_PTR Data;
    std::wstring File;
    UINT HtmlCommand;
    DWORD_PTR HtmlData;
  } cases[] = {
      {HELP_CONTEXT, 42, wideFile, HH_HELP_CONTEXT, 42},
      {HELP_CONTEXTPOPUP, 7, wideFile, HH_HELP_CONTEXT, 7},
      {HELP_QUIT, 99, wideFile, HH_CLOSE_ALL, 0},
      {HELP_INDEX, 99, wideFile, HH_DISPLAY_TOC, 0},
      {HELP_KEY, reinterpret_cast<DWORD_PTR>(keyword), wideFile, HH_DISPLAY_INDEX, reinterpret_cast<DWORD_PTR>(keyword)},
      {HELP_COMMAND, reinterpret_cast<DWORD_PTR>(topic), wideFile + L"::/html/menus.html", HH_DISPLAY_TOPIC, 0},
      {0x4711, reinterpret_cast<DWORD_PTR>(topic), wideFile + L"::/html/menus.html", HH_DISPLAY_TOPIC, 0},
      {HELP_COMMAND, 0, wideFile + L"::", HH_DISPLAY_TOPIC, 0},
  };
  for (const auto& c : cases) {
    THtmlHelpRecorder recorder;
    THelpHelper helper;
    helper.SetHelpFile(helpFile);
    EXPECT_TRUE(helper.HelpCommand(owner, c.Command, c.Data));
    ASSERT_EQ(recorder.Calls.size(), 1u) << c.Command;
    const TCall& call = recorder.Calls[0];
    EXPECT_EQ(call.Owner, owner);
    EXPECT_EQ(call.File, c.File) << c.Command;
    EXPECT_EQ(call.Command, c.HtmlCommand) << c.Command;
    EXPECT_EQ(call.Data, c.HtmlData) << c.Command;
    if (c.Command == HELP_KEY) {
      EXPECT_EQ(call.Keyword, keyword);
    }
    // The window HTML Help returned is the one closed later.
    EXPECT_EQ(helper.Handle(), recorder.Answer);
  }
}

TEST(HelpHelper, NothingIsCalledWithoutAHelpFile) {
  TTempFiles files;
  std::filesystem::create_directories(TTempFiles::FromUtf8(files.Root() + "/folder.chm"));
  const std::string missing[] = {"", WindowsName(files.Root() + "/missing.chm"), WindowsName(files.Root() + "/folder.chm")};
  const wchar_t topic[] = L"/html/index.html";
  for (const std::string& file : missing) {
    THtmlHelpRecorder recorder;
    THelpHelper helper;
    helper.SetHelpFile(file);
    for (const UINT command : {UINT(HELP_CONTEXT), UINT(HELP_QUIT), UINT(HELP_INDEX), UINT(HELP_COMMAND)})
      EXPECT_TRUE(helper.HelpCommand(nullptr, command, reinterpret_cast<DWORD_PTR>(topic))) << file;
    EXPECT_TRUE(recorder.Calls.empty()) << file;
    EXPECT_EQ(helper.Handle(), nullptr);
  }
}

TEST(HelpHelper, SameFileKeepsHelpOpenAndAnotherFileClosesIt) {
  TTempFiles files;
  const std::string english = WindowsName(files.Write("Quorvex.chm", "help"));
  std::filesystem::create_directories(TTempFiles::FromUtf8(files.Root() + "/de-DE"));
  const std::string german = WindowsName(files.Write("de-DE/Quorvex.chm", "Hilfe"));
  std::string otherCase = english;
  for (char& c : otherCase) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);

  THtmlHelpRecorder recorder;
  {
    THelpHelper helper;
    // Taking a file while no help is open closes nothing.
    helper.SetHelpFile(english);
    EXPECT_TRUE(recorder.Calls.empty());
    const wchar_t topic[] = L"/html/index.html";
    helper.HelpCommand(nullptr, HELP_COMMAND, reinterpret_cast<DWORD_PTR>(topic));
    ASSERT_EQ(recorder.Calls.size(), 1u);

    helper.SetHelpFile(otherCase);
    EXPECT_EQ(recorder.Calls.size(), 1u);
    EXPECT_EQ(helper.Handle(), recorder.Answer);
    EXPECT_EQ(helper.HelpFile(), english);

    helper.SetHelpFile(german);
    ASSERT_EQ(recorder.Calls.size(), 2u);
    EXPECT_EQ(recorder.Calls[1].Command, UINT(HH_CLOSE_ALL));
    EXPECT_EQ(recorder.Calls[1].File, L"(none)");
    EXPECT_EQ(helper.Handle(), nullptr);
    EXPECT_EQ(helper.HelpFile(), german);

    // Closing twice calls HTML Help once.
    helper.HelpCommand(nullptr, HELP_INDEX, 0);
    helper.CloseHelp();
    helper.CloseHelp();
    EXPECT_EQ(recorder.Calls.size(), 4u);
    helper.HelpCommand(nullptr, HELP_INDEX, 0);
  }
  // A helper that goes while help is open closes it.
  ASSERT_EQ(recorder.Calls.size(), 6u);
  EXPECT_EQ(recorder.Calls[5].Command, UINT(HH_CLOSE_ALL));
}

TEST(HelpHelper, ProcessHelperJumpsToTopicsOfItsFile) {
  TTempFiles files;
  const std::string helpFile = WindowsName(files.Write("Quorvex.chm", "help"));
  THtmlHelpRecorder recorder;
  const HWND owner = reinterpret_cast<HWND>(0x5678);
  SetHelpFile(helpFile);
  EXPECT_EQ(HelpFile(), helpFile);
  EXPECT_EQ(&HelpHelper(), &HelpHelper());
  EXPECT_TRUE(HelpJump(owner, HelpIndexTopic));
  EXPECT_TRUE(HelpRequest(owner, HELP_CONTEXT, 3));
  CloseHelp();
  ASSERT_EQ(recorder.Calls.size(), 3u);
  EXPECT_EQ(recorder.Calls[0].File, Utf8ToWide(helpFile) + L"::/html/index.html");
  EXPECT_EQ(recorder.Calls[0].Command, UINT(HH_DISPLAY_TOPIC));
  EXPECT_EQ(recorder.Calls[0].Owner, owner);
  EXPECT_EQ(recorder.Calls[1].Command, UINT(HH_HELP_CONTEXT));
  EXPECT_EQ(recorder.Calls[2].Command, UINT(HH_CLOSE_ALL));
  EXPECT_EQ(HelpHelper().Handle(), nullptr);
  SetHelpFile("");
}

// ---- The built help file ----

// The ITS storage HTML Help reads .chm files with; mingw has no header for it. Declared
// outside the anonymous namespace: with no implementation in sight, the compiler would
// otherwise take every call of an internal interface for unreachable.
struct IITStorage : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfile(const WCHAR*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfileOnILockBytes(ILockBytes*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageFile(const WCHAR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageILockBytes(ILockBytes*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgOpenStorage(const WCHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) = 0;
};

namespace {

// A compiled help file and the folder it was compiled from.
struct THelpBuild {
  const char* Language;
  std::string File, Sources;
};
const THelpBuild HelpBuilds[] = {
    {"English", WindowsName(QV_HELP_FILE), QV_HELP_SOURCE_DIR},
    {"German", WindowsName(QV_GERMAN_HELP_FILE), QV_HELP_SOURCE_DIR "/de-DE"},
};

const CLSID CLSID_ITStorage = {0x5d02926a, 0x212e, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};
const IID IID_ITStorage = {0x88cc31de, 0x27ab, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};

class TCom {
 public:
  TCom() : FResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~TCom() {
    if (SUCCEEDED(FResult)) CoUninitialize();
  }

 private:
  HRESULT FResult;
};

template <typename T>
struct TReleaser {
  T* Object = nullptr;
  ~TReleaser() {
    if (Object) Object->Release();
  }
};

// The stream APath ("html/index.html") of the storage, read whole; false when missing.
bool ReadStorageFile(IStorage* ARoot, const std::string& APath, std::string& AContent) {
  TReleaser<IStorage> folder;
  IStorage* current = ARoot;
  std::string rest = APath;
  for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1)) {
    IStorage* next = nullptr;
    if (FAILED(current->OpenStorage(Utf8ToWide(rest.substr(0, slash)).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                    nullptr, 0, &next)))
      return false;
    if (folder.Object) folder.Object->Release();
    current = folder.Object = next;
  }
  TReleaser<IStream> stream;
  if (FAILED(current->OpenStream(Utf8ToWide(rest).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream.Object)))
    return false;
  AContent.clear();
  char buffer[4096];
  ULONG read = 0;
  while (SUCCEEDED(stream.Object->Read(buffer, sizeof buffer, &read)) && read > 0) AContent.append(buffer, read);
  return true;
}

// The pages the contents (.hhc) or the index (.hhk) name, without their "html/" folder.
std::set<std::string> NamedTopics(const THelpBuild& ABuild, const std::string& ASitemap) {
  std::ifstream in(TTempFiles::FromUtf8(ABuild.Sources + "/" + ASitemap), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> topics;
  const std::regex local(R"rx(name="Local"\s+value="([^"#]+)(#[^"]*)?")rx", std::regex::icase);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), local); it != std::sregex_iterator(); ++it)
    topics.insert((*it)[1].str());
  return topics;
}

}  // namespace

// The HTML pages of a help folder, by file name.
std::set<std::string> HelpPages(const THelpBuild& ABuild) {
  std::set<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(TTempFiles::FromUtf8(ABuild.Sources + "/html")))
    if (entry.path().extension() == ".html") pages.insert(TTempFiles::Utf8(entry.path().filename()));
  return pages;
}

TEST(BuiltHelp, EveryTopicOfContentsAndIndexIsInTheFile) {
  for (const THelpBuild& build : HelpBuilds) {
    SCOPED_TRACE(build.Language);
    const std::set<std::string> contents = NamedTopics(build, "Quorvex.hhc");
    const std::set<std::string> index = NamedTopics(build, "Quorvex.hhk");
    ASSERT_GE(contents.size(), 15u);
    ASSERT_FALSE(index.empty());
    // Every page of the help folder has its place in the contents.
    for (const std::string& page : HelpPages(build)) EXPECT_TRUE(contents.count("html/" + page)) << page;

    TCom com;
    TReleaser<IITStorage> its;
    ASSERT_EQ(CoCreateInstance(CLSID_ITStorage, nullptr, CLSCTX_INPROC_SERVER, IID_ITStorage,
                               reinterpret_cast<void**>(&its.Object)),
              S_OK);
    TReleaser<IStorage> root;
    ASSERT_EQ(its.Object->StgOpenStorage(Utf8ToWide(build.File).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                                         nullptr, 0, &root.Object),
              S_OK)
        << build.File;
    std::string content;
    for (const std::set<std::string>* topics : {&contents, &index})
      for (const std::string& topic : *topics) {
        ASSERT_TRUE(ReadStorageFile(root.Object, topic, content)) << topic;
        EXPECT_NE(content.find("<title>"), std::string::npos) << topic;
        EXPECT_NE(content.find("href=\"help.css\""), std::string::npos) << topic;
      }
    ASSERT_TRUE(ReadStorageFile(root.Object, "html/help.css", content));
    EXPECT_FALSE(content.empty());
    // A name that is not there is not found: the reads above are real.
    EXPECT_FALSE(ReadStorageFile(root.Object, "html/nothere.html", content));
  }
}

// The windows open topics by their page names, whichever language's help is chosen: a
// translation has every page of the English help under the same name, and the same
// contents.
TEST(BuiltHelp, TranslatedHelpHasEveryPageUnderItsName) {
  const THelpBuild& english = HelpBuilds[0];
  for (const THelpBuild& translated : HelpBuilds) {
    SCOPED_TRACE(translated.Language);
    EXPECT_EQ(HelpPages(translated), HelpPages(english));
    EXPECT_EQ(NamedTopics(translated, "Quorvex.hhc"), NamedTopics(english, "Quorvex.hhc"));
  }
}

TEST(BuiltHelp, HtmlHelpOpensTheIndexPage) {
  for (const THelpBuild& build : HelpBuilds) {
    SCOPED_TRACE(build.Language);
    ASSERT_TRUE(std::filesystem::exists(TTempFiles::FromUtf8(build.File)));
    SetHelpFile(build.File);
    ASSERT_TRUE(HelpJump(nullptr, HelpIndexTopic));
    const HWND window = HelpHelper().Handle();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    CloseHelp();
    EXPECT_EQ(HelpHelper().Handle(), nullptr);
    SetHelpFile("");
  }
}
