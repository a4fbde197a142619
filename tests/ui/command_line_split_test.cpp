/*
 * Tests SplitCommandLine against the SplitCases table. Also checks that JoinCommandLine quotes
 * tokens so that splitting the joined line returns them unchanged, both for hand-picked tokens
 * with blanks, backslashes and quotes and for each text ForEachShortText yields.
 */
#include <gtest/gtest.h>

#include "CommandLineAlphabet.h"
#include "CommandLineCases.h"
#include "NxLib.CommandLine.h"

TEST(SplitCommandLine, FollowsTheShellRules) {
  for (const TSplitCase& c : SplitCases()) EXPECT_EQ(SplitCommandLine(c.Line), c.Tokens) << c.Line;
}

TEST(SplitCommandLine, EmptyLineHasNoTokens) { EXPECT_TRUE(SplitCommandLine("").empty()); }

TEST(JoinCommandLine, QuotedTokensSplitBackUnchanged) {
  const std::vector<std::vector<std::string>> lists = {
      {"prog", "plain", "with blank", "", "tab\there"},
      {R"(C:\Program Files\q.exe)", R"(C:\dir\)", R"(C:\dir with blank\)", R"(a\"b)", R"(\\)", "\"", R"(x"")"},
      {"/FCME", "/BATCH", R"(C:\T\x.tmp)", R"(end\\)", R"(mid\\\"q)"},
  };
  for (const auto& tokens : lists)
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(tokens)), tokens) << JoinCommandLine(tokens);
}

TEST(JoinCommandLine, EveryShortTokenSurvivesQuoting) {
  ForEachShortText(5, [](const std::string& AText) {
    // Each text appears twice with x between, so quoting that spilled into a neighbour would show.
    const std::vector<std::string> tokens{"prog", AText, "x", AText};
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(tokens)), tokens) << JoinCommandLine(tokens);
  });
}
