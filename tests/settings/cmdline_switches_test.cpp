// Start-up switches: splitting a command line, the plain switch test and value switches.

#include <gtest/gtest.h>

#include "NxLib.CmdLineSwitches.h"

namespace {

using TArgs = std::vector<std::string>;

// Blanks and tabs separate arguments, and quotes only group. They are removed and can join pieces,
// so a"b c"d gives "ab cd", "" gives an empty argument, and an unclosed quote runs to the end of
// the line. Backslashes stay as written, even right before a closing quote, and UTF-8 bytes pass
// through unchanged.
TEST(CmdLineSwitches, SplittingAtBlanksWithQuotesGrouping) {
  struct TCase {
    const char* Line;
    TArgs Expected;
  };
  const TCase cases[] = {
      {"", {}},
      {" \t ", {}},
      {"Quorvex.exe /PORTABLE", {"Quorvex.exe", "/PORTABLE"}},
      {"\"C:\\Program Files\\Quorvex\\Quorvex.exe\"  -setup\t/portable ",
       {"C:\\Program Files\\Quorvex\\Quorvex.exe", "-setup", "/portable"}},
      {"/FCME /BATCH /DELETEBATCH \"C:\\Users\\A B\\Temp\\X.tmp\"",
       {"/FCME", "/BATCH", "/DELETEBATCH", "C:\\Users\\A B\\Temp\\X.tmp"}},
      {"a\"b c\"d \"\" e", {"ab cd", "", "e"}},
      {"\"open quote runs to the end", {"open quote runs to the end"}},
      {"C:\\dir\\ \"C:\\dir\\\\\" x", {"C:\\dir\\", "C:\\dir\\\\", "x"}},
      {"caf\xC3\xA9 /LANG:de", {"caf\xC3\xA9", "/LANG:de"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(SplitCommandLineArguments(c.Line), c.Expected) << c.Line;
}

// A plain switch needs exactly one leading '/' or '-' and a name that matches in full, so
// "/HASH:md5" does not count. Case is ignored by default. Passing false makes the match
// case-sensitive, so "SETUP" then fails against "/Setup".
TEST(CmdLineSwitches, PlainSwitches) {
  const TArgs args = {"file.txt", "/Setup", "-readonly", "PORTABLE", "/", "--lang", "/HASH:md5"};
  EXPECT_TRUE(FindCmdLineSwitch(args, "SETUP"));
  EXPECT_TRUE(FindCmdLineSwitch(args, "READONLY"));
  EXPECT_FALSE(FindCmdLineSwitch(args, "PORTABLE")) << "no switch character";
  EXPECT_FALSE(FindCmdLineSwitch(args, "LANG")) << "one switch character only";
  EXPECT_FALSE(FindCmdLineSwitch(args, "HASH")) << "a value switch is not a plain one";
  EXPECT_FALSE(FindCmdLineSwitch(args, "SETUP", false));
  EXPECT_TRUE(FindCmdLineSwitch(args, "Setup", false));
  EXPECT_FALSE(FindCmdLineSwitch({}, "SETUP"));
}

TEST(CmdLineSwitches, ValueSwitches) {
  struct TCase {
    TArgs Args;
    bool Found;
    const char* Value;
  };
  // The value follows the first ':' or '=' after the name, so "a=b:c" stays whole, and a bare
  // switch is found with an empty value. A longer or shorter name does not match, and on failure
  // the value is left untouched. Among several arguments the first match wins: "sha1" rather than
  // the later "md5". "/HASH-x" is skipped, so the later "/HASH" is found.
  const TCase cases[] = {
      {{"/HASH:md5,SHA-256"}, true, "md5,SHA-256"},
      {{"-hash=crc32"}, true, "crc32"},
      {{"/HASH"}, true, ""},
      {{"/HASH="}, true, ""},
      {{"/HASH:a=b:c"}, true, "a=b:c"},
      {{"-HASHES:md5"}, false, "unchanged"},
      {{"HASH:md5"}, false, "unchanged"},
      {{"/HAS"}, false, "unchanged"},
      {{"-HASHES:md5", "/hash:sha1", "/HASH:md5"}, true, "sha1"},
      {{"/HASH-x", "/HASH"}, true, ""},
      {{}, false, "unchanged"},
  };
  for (const TCase& c : cases) {
    std::string value = "unchanged";
    EXPECT_EQ(FindCmdLineSwitchValue(c.Args, "HASH", true, value), c.Found) << c.Args.size();
    EXPECT_EQ(value, c.Value);
  }
  std::string value;
  // With case-sensitive matching "/hash" does not match "HASH", while with case ignored "lang"
  // finds "/LANG".
  EXPECT_FALSE(FindCmdLineSwitchValue({"/hash:md5"}, "HASH", false, value));
  EXPECT_TRUE(FindCmdLineSwitchValue({"/LANG:pt-BR"}, "lang", true, value));
  EXPECT_EQ(value, "pt-BR");
}

TEST(CmdLineSwitches, TheArgumentSourceCanBeReplaced) {
  // The overloads without an argument list read from the installed source. After the source is
  // cleared with an empty function, the switch is no longer found.
  SetArgumentsSource([] { return TArgs{"-PORTABLE", "/LANG=fr"}; });
  EXPECT_TRUE(FindCmdLineSwitch("portable"));
  std::string value;
  EXPECT_TRUE(FindCmdLineSwitchValue("LANG", true, value));
  EXPECT_EQ(value, "fr");
  SetArgumentsSource({});
  EXPECT_FALSE(FindCmdLineSwitch("PORTABLE"));
}

}  // namespace
