// Folder listings against the real Windows file system: the 64-bit system folder seen
// from the 32-bit program, and folders deeper than MAX_PATH.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "EnumFolderSupport.h"
#include "TempFiles.h"
#include "uCommonUtils.h"
#include "uThreadedEnumFolderWorker.h"
#include "uWideText.h"

namespace {

bool Contains(const std::vector<std::string>& AList, const std::string& AName) {
  return std::find(AList.begin(), AList.end(), AName) != AList.end();
}

// CREATE_NEW fails when the name already exists, so a true result means this call made the file.
bool CreateEmptyFile(const std::wstring& AName) {
  const HANDLE file = CreateFileW(AName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// A file only the 64-bit system folder holds, removed again afterwards.
class TSystemFolderFile {
 public:
  TSystemFolderFile() {
    wchar_t folder[MAX_PATH];
    // The returned count excludes the terminator and sizes the string exactly.
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    FFolder = WideToUtf8(std::wstring(folder, n));
    // The process id in the name keeps concurrent runs from colliding on the same file.
    FName = FFolder + "\\qv-enum-" + std::to_string(GetCurrentProcessId()) + ".txt";
    // With redirection turned off while the guard lives, the file lands in the 64-bit system
    // folder that the test lists.
    TNxWow64RedirectionGuard guard;
    FCreated = CreateEmptyFile(Utf8ToWide(FName));
  }
  ~TSystemFolderFile() {
    // Deleting needs the same guard, or the name would resolve to the redirected 32-bit view,
    // where the file does not exist.
    TNxWow64RedirectionGuard guard;
    if (FCreated) DeleteFileW(Utf8ToWide(FName).c_str());
  }
  const std::string& Folder() const { return FFolder; }
  const std::string& Name() const { return FName; }
  bool Created() const { return FCreated; }

 private:
  std::string FFolder;
  std::string FName;
  bool FCreated = false;
};

TEST(FolderListingWindows, TheThirtyTwoBitProgramListsTheSixtyFourBitSystemFolder) {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64)
    GTEST_SKIP() << "only a 32-bit process on 64-bit Windows is redirected";
  const TSystemFolderFile file;
  ASSERT_TRUE(file.Created());
  // This lookup runs without the guard, so not finding the file shows that redirection is active
  // for this process.
  ASSERT_EQ(GetFileAttributesW(Utf8ToWide(file.Name()).c_str()), INVALID_FILE_ATTRIBUTES)
      << "the 32-bit view of the system folder must not hold the file";

  // The listing is given the plain folder name, so it has to get past the redirection by itself to
  // find the file.
  const TListingOutcome outcome = RunListing({file.Folder()}, {}, false);
  EXPECT_EQ(outcome.Result, EnumFolderMsg::Finished);
  EXPECT_TRUE(Contains(outcome.List, file.Name()));
}

TEST(FolderListingWindows, FoldersBeyondMaxPathAreListed) {
  const TTempFiles temp;
  const std::string segment(40, 'd');
  std::vector<std::wstring> folders;
  std::string deep = temp.Root();
  // Each segment adds 41 characters. The loop stops once the path exceeds MAX_PATH, so the
  // innermost folder is already too long for plain names. With a 30-character root, six segments
  // give 276.
  while (deep.size() <= MAX_PATH) {
    deep += "\\" + segment;
    folders.push_back(L"\\\\?\\" + Utf8ToWide(deep));
    ASSERT_TRUE(CreateDirectoryW(folders.back().c_str(), nullptr));
  }
  const std::string file = deep + "\\deep.txt";
  const std::wstring longFile = L"\\\\?\\" + Utf8ToWide(file);
  ASSERT_TRUE(CreateEmptyFile(longFile));

  const std::vector<std::string> expected{file};
  EXPECT_EQ(RunListing({temp.Root()}, {}, true).List, expected) << "reached by descending";
  EXPECT_EQ(RunListing({deep}, {}, false).List, expected) << "named directly";

  DeleteFileW(longFile.c_str());
  // Removed innermost first, because RemoveDirectoryW only removes empty folders.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) RemoveDirectoryW(it->c_str());
}

// The Windows side of the portable link test: the C++ library here makes no links.
TEST(FolderListingWindows, AFolderLinkBackToAnAncestorEnds) {
  const TTempFiles temp;
  temp.Write("a.txt", std::string("x"));
  ASSERT_TRUE(CreateDirectoryW(Utf8ToWide(temp.Path("sub")).c_str(), nullptr));
  const std::wstring link = Utf8ToWide(temp.Path("sub") + "\\loop");
  constexpr DWORD AllowUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  // Wine 8 reports success but makes no link: only a link that shows as a folder counts.
  const bool made = CreateSymbolicLinkW(link.c_str(), Utf8ToWide(temp.Root()).c_str(),
                                        SYMBOLIC_LINK_FLAG_DIRECTORY | AllowUnprivileged) != FALSE;
  // Trust is placed only in a link that reads back as a folder, not in the creation call's result.
  const DWORD attributes = GetFileAttributesW(link.c_str());
  if (!made || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    GTEST_SKIP() << "no folder links here";
  const TListingOutcome outcome = RunListing({temp.Root()}, {}, true);
  // The link is removed before the check, so a failed expectation still leaves nothing behind.
  // Removing a folder link leaves its target intact.
  RemoveDirectoryW(link.c_str());
  // a.txt must appear exactly once, so the listing must not descend again through sub\loop into
  // the root.
  EXPECT_EQ(outcome.List, std::vector<std::string>{temp.Path("a.txt")});
}

}  // namespace
