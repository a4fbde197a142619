#pragma once
// A command line as tokens, split the way the Windows shell splits one
// (CommandLineToArgvW), with the switch and argument look-ups the program's command
// line needs. Text is UTF-8; the rules only look at blanks, tabs, quotes and
// backslashes, which are the same bytes in UTF-8 as in UTF-16.

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uEnumSet.h"

// Characters that introduce a switch or separate its name from its value: code points
// 0 to 255 only, so a token starting with any other character is never a switch.
using TNxCharSet = std::bitset<256>;
TNxCharSet CharSetOf(std::string_view AChars);

// The tokens of ACmdLine. The first token follows the rule for a program name: a
// leading quote runs to the next quote, else the token runs to the next blank or tab,
// and backslashes are literal. Later tokens: quotes group and are removed, 2n
// backslashes before a quote are n backslashes, 2n+1 are n and a literal quote, a
// doubled quote inside a quoted run is a literal quote. A line starting with a blank
// has an empty program token. An empty line has no tokens (Windows would answer with
// the program's module path, which only the process itself knows).
std::vector<std::string> SplitCommandLine(std::string_view ACmdLine);

// AArg written so that SplitCommandLine gives it back as one later token.
std::string QuoteArgument(std::string_view AArg);
// A program name as the first token: quoted when it holds a blank or tab. A program name
// cannot hold a quote, so none is escaped.
std::string QuoteProgramName(std::string_view AName);
// The tokens joined with blanks, each quoted as its position needs.
std::string JoinCommandLine(const std::vector<std::string>& ATokens);

// The program's module path and the process's command line as the system reports them
// (on POSIX the arguments joined back with JoinCommandLine).
struct TNxProcessCommandLine {
  std::string ModulePath;
  std::string CmdLine;
};
TNxProcessCommandLine CurrentProcessCommandLine();

enum class TNxCommandLineOption : std::uint8_t { cloExcludeExeNameFromArgs };
using enum TNxCommandLineOption;
using TNxCommandLineOptions = TNxEnumSet<TNxCommandLineOption>;

class TNxCommandLine {
 public:
  TNxCommandLine(TNxCharSet ADefaultSwitchChars, TNxCharSet ADefaultSeparatorChars)
      : FSwitchChars(ADefaultSwitchChars), FSeparatorChars(ADefaultSeparatorChars) {}

  // The whole line, program token included. Splitting cannot fail, so this is true.
  bool SetCommandLine(std::string_view ACmdLine);
  // A program path and the text after it (which may still hold the program token: with
  // cloExcludeExeNameFromArgs a first token naming AExecPath or its file-name part is
  // dropped). False, and nothing changed, for a blank AExecPath.
  bool SetCommandLine(std::string_view AExecPath, std::string_view AArgs, TNxCommandLineOptions AOptions);
  // The two-part setter with CurrentProcessCommandLine.
  bool SetCommandLineFromCurrentProcess(TNxCommandLineOptions AOptions);

  int ArgCount() const { return static_cast<int>(FArgs.size()); }
  // Empty for an index outside the tokens.
  std::string Argument(int AIndex) const;
  const std::vector<std::string>& Arguments() const { return FArgs; }
  // Drops a token, so that later look-ups no longer see it; nothing for an index outside.
  void DeleteArgument(int AIndex);
  auto begin() const { return FArgs.begin(); }
  auto end() const { return FArgs.end(); }

  // A token (the program token included) made of a character of AChars and then
  // ASwitch; with an empty AChars the whole token is compared.
  bool FindSwitch(std::string_view ASwitch, bool AIgnoreCase) const;
  bool FindSwitch(std::string_view ASwitch, const TNxCharSet& AChars, bool AIgnoreCase) const;
  // The first token that begins with a character of AChars and whose name (up to the
  // first separator) is ASwitch; AValue gets what follows the separator (empty without
  // one) and is left alone when nothing matches. With an empty AChars every token
  // qualifies and nothing is stripped.
  bool FindSwitchKeyPair(std::string_view ASwitch, std::string& AValue, bool AIgnoreCase) const;
  bool FindSwitchKeyPair(std::string_view ASwitch, const TNxCharSet& AChars, std::string& AValue,
                         bool AIgnoreCase) const;
  // The switch as FindSwitch finds it; AArgs (when given) gets the tokens after it: all
  // of them for AChainLength 0, up to the next switch for a negative one, else at most
  // AChainLength.
  bool FindSwitchChain(std::string_view ASwitch, int AChainLength, std::vector<std::string>* AArgs,
                       bool AIgnoreCase) const;
  bool FindSwitchChain(std::string_view ASwitch, const TNxCharSet& AChars, int AChainLength,
                       std::vector<std::string>* AArgs, bool AIgnoreCase) const;
  bool FindArgument(std::string_view AArg, bool AIgnoreCase) const;
  // The first token equal to AArg; AArgs gets the tokens after it, all for
  // AChainLength <= 0, else at most AChainLength.
  bool FindArgumentChain(std::string_view AArg, int AChainLength, std::vector<std::string>* AArgs,
                         bool AIgnoreCase) const;

  // The program path (when asked and set) and the tokens joined with single blanks, not quoted.
  std::string GetCommandLine(bool AIncludeExec) const;
  const std::string& GetExecutablePath() const { return FExec; }
  const std::string& RawCommandLine() const { return FCmdLine; }
  bool IsCommandLineComplete() const { return FCmdLineComplete; }

  const TNxCharSet& GetDefaultSwitchChars() const { return FSwitchChars; }
  void SetDefaultSwitchChars(const TNxCharSet& AChars) { FSwitchChars = AChars; }
  const TNxCharSet& GetDefaultSeparatorChars() const { return FSeparatorChars; }
  void SetDefaultSeparatorChars(const TNxCharSet& AChars) { FSeparatorChars = AChars; }

 private:
  std::string FExec;
  std::string FCmdLine;
  std::vector<std::string> FArgs;
  bool FCmdLineComplete = false;
  TNxCharSet FSwitchChars;
  TNxCharSet FSeparatorChars;

  // The index of the first token that is the switch, or none.
  std::optional<std::size_t> SwitchIndex(std::string_view ASwitch, const TNxCharSet& AChars, bool AIgnoreCase) const;
  // The token without its leading switch character, or none when it has none of AChars.
  std::optional<std::string_view> SwitchBody(std::string_view AToken, const TNxCharSet& AChars) const;
};
using INxCommandLine = std::shared_ptr<TNxCommandLine>;
