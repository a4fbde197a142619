// The command line of quorvex-cli: what parses, and the usage errors it must name.

#include <gtest/gtest.h>

#include "CliOptions.h"

namespace {

// One TCliOptions and error string serve every parse here; the text command still reports only
// SHA-256 after the hash call that named md5, which holds only if a parse does not keep Hashes
// from the call before.
TEST(CliOptions, ParsesEachCommand) {
  TCliOptions o;
  std::string error;
  // Options come both as separate words ("--offset 10") and joined ("--length=5"), and one -a
  // takes a comma list of two algorithms. "--" ends option parsing, so "-b" after it becomes an
  // operand.
  ASSERT_TRUE(ParseCliOptions({"hash", "-a", "md5,SHA-512/224", "-r", "--output-type=base64", "--offset", "10",
                               "--length=5", "-o", "x.sfv", "-f", "sfv", "a", "--", "-b"},
                              o, error))
      << error;
  EXPECT_EQ(o.Command, TCliCommand::Hash);
  EXPECT_EQ(o.Hashes, (TNxHashes{hshMd5, hshSha512224}));
  EXPECT_TRUE(o.Recursive);
  EXPECT_EQ(o.OutputType, dotBase64);
  EXPECT_EQ(o.Offset, 10);
  EXPECT_EQ(o.Length, 5);
  EXPECT_EQ(o.Output, "x.sfv");
  EXPECT_EQ(o.Format, "sfv");
  // Operands keep command-line order, the word after "--" included.
  EXPECT_EQ(o.Operands, (std::vector<std::string>{"a", "-b"}));

  ASSERT_TRUE(ParseCliOptions({"verify", "--quiet", "--ignore-missing", "--base", "d", "l.md5"}, o, error));
  // Status stays off because only --quiet and --ignore-missing were given.
  EXPECT_TRUE(o.Quiet && o.IgnoreMissing && !o.Status);
  EXPECT_EQ(o.Base, "d");

  // A lone "-" is kept as an operand, not read as an option.
  ASSERT_TRUE(ParseCliOptions({"text", "-e", "UTF16LE", "-"}, o, error));
  EXPECT_EQ(o.Encoding, teUTF16LE);
  EXPECT_EQ(o.Hashes, TNxHashes{hshSha256}) << "the default algorithm";
  EXPECT_EQ(o.Operands, std::vector<std::string>{"-"});

  // "all" selects every algorithm, and the output type name matches regardless of case: "HEX"
  // gives upper-case hex.
  ASSERT_TRUE(ParseCliOptions({"hash", "-a", "all", "--output-type", "HEX", "f"}, o, error));
  EXPECT_EQ(o.Hashes, TNxHashes::All());
  EXPECT_EQ(o.OutputType, dotHexUpperCase);
  ASSERT_TRUE(ParseCliOptions({"verify", "--no-progress", "--json", "--audit", "l"}, o, error));
  EXPECT_EQ(o.Progress, TCliProgressMode::Off);
  EXPECT_TRUE(o.Json && o.Audit);
  // --help and --version stand without a command word and become commands of their own.
  ASSERT_TRUE(ParseCliOptions({"--help"}, o, error));
  EXPECT_EQ(o.Command, TCliCommand::Help);
  ASSERT_TRUE(ParseCliOptions({"--version"}, o, error));
  EXPECT_EQ(o.Command, TCliCommand::Version);
}

// Each row must fail to parse, and its message need only appear somewhere in the error, so a row
// can check part of a message, as the overflowing offset row does without quoting the value.
TEST(CliOptions, UsageErrorsNameTheProblem) {
  struct Row {
    std::vector<std::string> args;
    const char* message;
  };
  // An option valid for one command is still rejected for another ("--quiet" for hash, "-r" for
  // verify), and --update excludes -o, -a, --offset and --length.
  const Row rows[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"hash", "-a", "md5,crc64", "f"}, "unknown algorithm \"crc64\""},
      {{"hash", "-a", "", "f"}, "unknown algorithm \"\""},
      {{"hash", "--offset", "-5", "f"}, "--offset needs a whole number of bytes, not \"-5\""},
      {{"hash", "--length", "12k", "f"}, "--length needs a whole number of bytes, not \"12k\""},
      {{"hash", "--length", "0", "f"}, "--length must be at least 1"},
      {{"hash", "--offset", "99999999999999999999", "f"}, "--offset needs a whole number of bytes"},
      {{"hash", "--output-type", "hexa", "f"}, "unknown output type \"hexa\""},
      {{"hash", "-f", "sfv", "f"}, "-f names the format of a list"},
      {{"hash", "-x", "f"}, "unknown option \"-x\" for hash"},
      {{"hash", "--quiet", "f"}, "unknown option \"--quiet\" for hash"},
      {{"hash", "-r=yes", "f"}, "unknown option \"-r=yes\""},
      {{"hash", "--recursive=yes", "f"}, "--recursive takes no value"},
      {{"hash"}, "no file or folder given"},
      {{"hash", "--update", "l", "-o", "x", "f"}, "--update keeps the list's own format and algorithm and hashes whole files: -o cannot be used"},
      {{"hash", "--update", "l", "-a", "md5", "f"}, "-a cannot be used with it"},
      {{"hash", "--update", "l", "--offset", "1", "f"}, "--offset and --length cannot be used with it"},
      {{"verify", "--update", "l", "f"}, "unknown option \"--update\" for verify"},
      {{"text", "--json", "x"}, "unknown option \"--json\" for text"},
      {{"hash", "-a"}, "-a needs a value"},
      {{"verify"}, "no list given"},
      {{"verify", "-r", "l"}, "unknown option \"-r\" for verify"},
      {{"text", "-e", "latin1", "x"}, "unknown encoding \"latin1\""},
      {{"text", "a", "b"}, "text takes one argument"},
  };
  // A fresh TCliOptions for each row, so no row depends on what the row before left behind.
  for (const Row& r : rows) {
    TCliOptions o;
    std::string error;
    // The first check prints the expected message when it fails, the second prints the actual
    // error.
    EXPECT_FALSE(ParseCliOptions(r.args, o, error)) << r.message;
    EXPECT_NE(error.find(r.message), std::string::npos) << error;
  }
}

}  // namespace
