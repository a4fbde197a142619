#pragma once
// The command line of quorvex-cli, parsed into one plain structure. Parsing is pure so
// that every usage error can be tested without running a command.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "NxLib.Unicode.h"
#include "uDigest.h"

enum class TCliCommand : std::uint8_t { Help, Version, Hash, Verify, Text };
enum class TCliProgressMode : std::uint8_t { Auto, On, Off };

struct TCliOptions {
  TCliCommand Command = TCliCommand::Help;
  TNxHashes Hashes{hshSha256};
  bool HashesGiven = false;  // -a was given, rather than the default
  bool Recursive = false;
  bool Follow = false;  // enter folders behind links
  std::string Format;  // a list format key: of -o for hash, of the lists for verify
  std::string Output;  // -o: save a list instead of printing
  std::string Update;  // --update: the list that new files are added to
  std::int64_t Offset = 0;
  std::int64_t Length = 0;
  TNxDigestOutputType OutputType = dotHexLowerCase;
  bool IgnoreMissing = false;
  bool Quiet = false;
  bool Status = false;
  bool Strict = false;  // improperly formatted list lines fail the run
  bool Warn = false;    // name each improperly formatted line
  std::string Base;
  TCliProgressMode Progress = TCliProgressMode::Auto;  // --progress, --no-progress
  bool Json = false;   // hash and verify: one JSON object per file and a summary
  bool Audit = false;  // verify: report files under the folder that the list does not name
  TTextEncoding Encoding = teUTF8;
  // verify: the records of a sum list held at a time. No switch sets it; tests make it
  // small to cross slice boundaries with a few lines.
  std::size_t ListSlice = 512;
  std::vector<std::string> Operands;  // paths, lists or the text
};

// False with AError set for a usage error.
bool ParseCliOptions(const std::vector<std::string>& AArgs, TCliOptions& AOptions, std::string& AError);
// Comma-separated names or aliases, or "all".
bool ParseAlgorithmList(const std::string& AText, TNxHashes& AHashes, std::string& AError);

// The four command forms (after a usage error), and the full help.
extern const char* const CliSynopsis;
extern const char* const CliUsage;
