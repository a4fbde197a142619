// The splitting table put to the Windows shell's own splitter.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "CommandLineAlphabet.h"
#include "CommandLineCases.h"
#include "NxLib.CommandLine.h"
#include "NxLib.Unicode.h"

namespace {

std::vector<std::string> ShellSplit(const std::string& ALine) {
  const std::u16string wide = Utf8ToUtf16(ALine);
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(reinterpret_cast<const wchar_t*>(wide.c_str()), &count);
  std::vector<std::string> tokens;
  for (int i = 0; argv && i < count; ++i) tokens.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
  LocalFree(argv);
  return tokens;
}

}  // namespace

TEST(ShellSplit, TableAgreesWithCommandLineToArgvW) {
  for (const TSplitCase& c : SplitCases()) EXPECT_EQ(ShellSplit(c.Line), c.Tokens) << c.Line;
}

TEST(ShellSplit, EveryShortLineAgreesWithCommandLineToArgvW) {
  // Both as a whole line (its program token) and behind one (later tokens). An empty
  // line is the one case that differs: Windows answers with the module path.
  ForEachShortText(6, [](const std::string& AText) {
    if (!AText.empty()) {
      EXPECT_EQ(SplitCommandLine(AText), ShellSplit(AText)) << AText;
    }
    EXPECT_EQ(SplitCommandLine("p " + AText), ShellSplit("p " + AText)) << AText;
  });
}
