/*
 * Tests TNxCommandLine, built from a set of switch characters and a set of value separators. It
 * covers how the setters split a line and treat the program token, and how switches, key-value
 * pairs, chains and plain arguments are found.
 */
#include <gtest/gtest.h>

#include "NxLib.CommandLine.h"

namespace {

TNxCommandLine Line(std::string_view AText, std::string_view ASwitchChars = "/-") {
  TNxCommandLine cmd(CharSetOf(ASwitchChars), CharSetOf(":="));
  cmd.SetCommandLine(AText);
  return cmd;
}

}  // namespace

TEST(TNxCommandLine, OnePartSetterKeepsTheProgramToken) {
  // The one-part setter keeps the program token as argument 0 and marks the line complete. Indexes
  // outside the tokens give an empty string.
  const TNxCommandLine cmd = Line(R"("C:\P F\q.exe" a "b c")");
  EXPECT_EQ(cmd.Arguments(), (std::vector<std::string>{R"(C:\P F\q.exe)", "a", "b c"}));
  EXPECT_TRUE(cmd.IsCommandLineComplete());
  EXPECT_EQ(cmd.GetExecutablePath(), "");
  EXPECT_EQ(cmd.Argument(2), "b c");
  EXPECT_EQ(cmd.Argument(3), "");
  EXPECT_EQ(cmd.Argument(-1), "");
  EXPECT_EQ(cmd.GetCommandLine(false), R"(C:\P F\q.exe a b c)");
}

TEST(TNxCommandLine, TwoPartSetterDropsTheProgramTokenOnlyWhenAsked) {
  struct Case {
    std::string Exec, Args;
    TNxCommandLineOptions Options;
    std::vector<std::string> Tokens;
  };
  // The program token is dropped only with cloExcludeExeNameFromArgs and only when it names the
  // executable, either as a quoted full path or a bare name, in any letter case.
  const Case cases[] = {
      {R"(C:\P\Quorvex.exe)", R"("C:\P\quorvex.exe" /x)", {cloExcludeExeNameFromArgs}, {"/x"}},
      {R"(C:\P\Quorvex.exe)", R"(QUORVEX.EXE /x)", {cloExcludeExeNameFromArgs}, {"/x"}},
      {R"(C:\P\Quorvex.exe)", R"(other.exe /x)", {cloExcludeExeNameFromArgs}, {"other.exe", "/x"}},
      {R"(C:\P\Quorvex.exe)", R"(Quorvex.exe /x)", {}, {"Quorvex.exe", "/x"}},
  };
  for (const Case& c : cases) {
    TNxCommandLine cmd(CharSetOf("/"), CharSetOf(":"));
    ASSERT_TRUE(cmd.SetCommandLine(c.Exec, c.Args, c.Options));
    EXPECT_EQ(cmd.Arguments(), c.Tokens) << c.Args;
    EXPECT_FALSE(cmd.IsCommandLineComplete());
    EXPECT_EQ(cmd.GetExecutablePath(), c.Exec);
  }
  TNxCommandLine cmd(CharSetOf("/"), CharSetOf(":"));
  cmd.SetCommandLine("p a");
  // A blank executable is refused, and the earlier tokens stay.
  EXPECT_FALSE(cmd.SetCommandLine(" \t", "x y", {}));
  EXPECT_EQ(cmd.Arguments(), (std::vector<std::string>{"p", "a"}));
  EXPECT_EQ(cmd.GetCommandLine(true), "p a");
}

TEST(TNxCommandLine, FindSwitch) {
  const TNxCommandLine cmd = Line("/prog -Batch /x:1 \xC4\x80Y \xC3\xA4Z");
  // True asks for a case-insensitive match. The rest after the switch character must equal the
  // name entirely.
  EXPECT_TRUE(cmd.FindSwitch("BATCH", true));
  EXPECT_FALSE(cmd.FindSwitch("BATCH", false));
  EXPECT_TRUE(cmd.FindSwitch("prog", false));  // the program token counts too
  EXPECT_FALSE(cmd.FindSwitch("x", true));     // the whole rest must match
  // An empty set means the whole token must match, switch character included.
  EXPECT_TRUE(cmd.FindSwitch("-Batch", TNxCharSet(), false));
  EXPECT_FALSE(cmd.FindSwitch("Batch", CharSetOf("/"), false));
  // A first character above 255 never starts a switch; one below may.
  TNxCharSet upper;
  upper.set(0xE4);
  EXPECT_TRUE(cmd.FindSwitch("Z", upper, false));
  upper.reset();
  upper.set(0x00);
  EXPECT_FALSE(cmd.FindSwitch("Y", upper, false));
}

TEST(TNxCommandLine, FindSwitchKeyPair) {
  struct Case {
    std::string Line, Switch;
    bool Found;
    std::string Value;
  };
  // The value is everything after the first separator. A missing or empty value still counts as
  // found, the first of two matches wins, and a miss leaves the value untouched.
  const Case cases[] = {
      {"p /OFFSET:100", "offset", true, "100"},
      {"p /OFFSET=100", "OFFSET", true, "100"},
      {"p /OFFSET", "OFFSET", true, ""},
      {"p /OFFSET:", "OFFSET", true, ""},
      {"p /OFFSET:a=b:c", "OFFSET", true, "a=b:c"},
      {"p /OFFSETX:1 /OFFSET:2", "OFFSET", true, "2"},
      {"p /O:1 /O:2", "O", true, "1"},
      {"p OFFSET:1", "OFFSET", false, "unchanged"},
      {"p \"/PID:1, 2\"", "PID", true, "1, 2"},
  };
  for (const Case& c : cases) {
    std::string value = "unchanged";
    EXPECT_EQ(Line(c.Line, "/").FindSwitchKeyPair(c.Switch, value, true), c.Found) << c.Line;
    EXPECT_EQ(value, c.Value) << c.Line;
  }
  std::string value;
  EXPECT_TRUE(Line("p key=v").FindSwitchKeyPair("key", TNxCharSet(), value, false));
  EXPECT_EQ(value, "v");
}

TEST(TNxCommandLine, Chains) {
  const TNxCommandLine cmd = Line("p a /S b c -T d");
  struct Case {
    int Length;
    std::vector<std::string> Tokens;
  };
  // Length 0 takes all tokens after the switch, -1 stops before the next switch, and a positive
  // length takes that many, or the rest if fewer remain. Old contents are replaced.
  const Case cases[] = {{0, {"b", "c", "-T", "d"}}, {-1, {"b", "c"}}, {1, {"b"}}, {9, {"b", "c", "-T", "d"}}};
  for (const Case& c : cases) {
    std::vector<std::string> tokens{"stale"};
    EXPECT_TRUE(cmd.FindSwitchChain("s", c.Length, &tokens, true));
    EXPECT_EQ(tokens, c.Tokens) << c.Length;
  }
  EXPECT_FALSE(cmd.FindSwitchChain("b", 0, nullptr, true));
  EXPECT_TRUE(cmd.FindSwitchChain("T", -1, nullptr, true));

  // An argument chain starts at the matching argument itself and runs over switches; -3 acts like
  // 0.
  const Case argCases[] = {{0, {"/S", "b", "c", "-T", "d"}}, {-3, {"/S", "b", "c", "-T", "d"}}, {2, {"/S", "b"}}};
  for (const Case& c : argCases) {
    std::vector<std::string> tokens;
    EXPECT_TRUE(cmd.FindArgumentChain("A", c.Length, &tokens, true));
    EXPECT_EQ(tokens, c.Tokens) << c.Length;
  }
  EXPECT_FALSE(cmd.FindArgument("A", false));
  // A switch token matches as an argument when matched whole, case-insensitively.
  EXPECT_TRUE(cmd.FindArgument("-t", true));
}

TEST(TNxCommandLine, CurrentProcessLine) {
  TNxCommandLine cmd(CharSetOf("-"), CharSetOf("="));
  ASSERT_TRUE(cmd.SetCommandLineFromCurrentProcess({cloExcludeExeNameFromArgs}));
  EXPECT_TRUE(cmd.GetExecutablePath().find("ui_model_tests") != std::string::npos) << cmd.GetExecutablePath();
  EXPECT_FALSE(cmd.IsCommandLineComplete());
  // The program token goes only when it names the program (a runner may have started it
  // by a relative name).
  TNxCommandLine complete(CharSetOf("-"), CharSetOf("="));
  complete.SetCommandLine(cmd.RawCommandLine());
  ASSERT_GE(complete.ArgCount(), 1);
  const std::vector<std::string> rest(complete.begin() + 1, complete.end());
  // Reparsing the raw line keeps the program token, so the excluded form equals either the
  // remaining tokens or, if the program token was kept, all of them.
  EXPECT_TRUE(cmd.Arguments() == rest || cmd.Arguments() == complete.Arguments()) << cmd.RawCommandLine();
}
