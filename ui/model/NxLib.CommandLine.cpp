/*
 * Splits a command line into a program token and later argument tokens, and joins tokens back with
 * matching quoting. The program token ends at its closing quote or at the next blank and treats
 * backslashes as literal, while later tokens handle quoted runs, escaped quotes and runs of
 * quotes. Either SetCommandLine overload fills FArgs, and every query reads only FArgs, so answers
 * reflect the last SetCommandLine plus any DeleteArgument calls. Switch prefixes come from
 * FSwitchChars or a passed set, and key/value splits use FSeparatorChars; both are tested against
 * code points up to 255.
 */
#include "NxLib.CommandLine.h"

#include "NxLib.Unicode.h"
#include "uText.h"

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

bool SameToken(std::string_view A, std::string_view B, bool AIgnoreCase) {
  return AIgnoreCase ? SameTextAscii(A, B) : A == B;
}

// The first character of AText if it is in AChars, with its length in bytes.
bool StartsWithCharOf(std::string_view AText, const TNxCharSet& AChars, std::size_t& ALength) {
  // Decoding needs at least one byte, hence the empty check. A code point above 255 has no bit in
  // the set and never matches.
  if (AText.empty()) return false;
  std::size_t pos = 0;
  const char32_t cp = NextUtf8CodePoint(AText, pos);
  if (cp > 255 || !AChars.test(cp)) return false;
  ALength = pos;
  return true;
}

// The program token: up to the next quote when it starts with one, else up to the next
// blank; backslashes are literal either way. APos ends behind it.
std::string ProgramToken(std::string_view ALine, std::size_t& APos) {
  std::string token;
  // Callers must pass a non-empty line, since the first byte is read. `"C:\a b\x.exe" -v` gives
  // C:\a b\x.exe with APos on the blank. An unclosed quote takes the rest of the line, and a line
  // starting with a blank gives an empty token with APos 0.
  if (ALine[0] == '"') {
    const std::size_t close = ALine.find('"', 1);
    token = ALine.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    APos = close == std::string_view::npos ? ALine.size() : close + 1;
  } else {
    APos = 0;
    while (APos < ALine.size() && !IsBlank(ALine[APos])) ++APos;
    token = ALine.substr(0, APos);
  }
  return token;
}

// One later token from APos, which ends behind it. AQuotes counts quotes modulo three:
// 1 is inside a quoted run, and a third quote in a row stands for itself.
std::string LaterToken(std::string_view ALine, std::size_t& APos) {
  std::string token;
  int quotes = 0;
  std::size_t backslashes = 0;
  // For example, `\\"x y"` gives \x y, because the quote after two backslashes opens a run that
  // keeps the blank. `a\\\"b` gives a\"b.
  while (APos < ALine.size()) {
    const char c = ALine[APos];
    if (IsBlank(c) && quotes == 0) break;
    ++APos;
    if (c == '\\') {
      token += c;
      ++backslashes;
      continue;
    }
    if (c != '"') {
      token += c;
      backslashes = 0;
      continue;
    }
    // With an even count, half the backslashes stay and the quote opens or closes a run. With an
    // odd count, half stay and the quote is kept literally.
    if (backslashes % 2 == 0) {
      token.resize(token.size() - backslashes / 2);
      ++quotes;
    } else {
      token.resize(token.size() - backslashes / 2 - 1);
      token += '"';
    }
    backslashes = 0;
    // Quotes directly following count on, and reaching three appends one literal quote and returns
    // to outside. So `""` inside a run counts 1, 2, 3 and yields a quote, ending the run.
    for (; APos < ALine.size() && ALine[APos] == '"'; ++APos)
      if (++quotes == 3) {
        token += '"';
        quotes = 0;
      }
    // A count of two means a run was opened and has just been closed.
    if (quotes == 2) quotes = 0;
  }
  return token;
}

}  // namespace

// Bits are set per byte, so each byte of a multi-byte character sets its own bit between 128 and
// 255.
TNxCharSet CharSetOf(std::string_view AChars) {
  TNxCharSet set;
  for (char c : AChars) set.set(static_cast<unsigned char>(c));
  return set;
}

// Empty input gives no tokens at all, not an empty program token. Blanks between tokens are
// skipped, so only `""` produces an empty later token.
std::vector<std::string> SplitCommandLine(std::string_view ACmdLine) {
  std::vector<std::string> tokens;
  if (ACmdLine.empty()) return tokens;
  std::size_t pos = 0;
  tokens.push_back(ProgramToken(ACmdLine, pos));
  for (;;) {
    while (pos < ACmdLine.size() && IsBlank(ACmdLine[pos])) ++pos;
    if (pos >= ACmdLine.size()) break;
    tokens.push_back(LaterToken(ACmdLine, pos));
  }
  return tokens;
}

std::string QuoteArgument(std::string_view AArg) {
  // A non-empty token with no blank or quote is returned as is. An empty token becomes `""` so it
  // survives splitting. Example: `a\"b` becomes `"a\\\"b"`.
  if (!AArg.empty() && AArg.find_first_of(" \t\"") == std::string_view::npos) return std::string(AArg);
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : AArg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped; elsewhere they are
    // literal.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  // The closing quote must not be escaped by trailing backslashes.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::string QuoteProgramName(std::string_view AName) {
  // Only wraps in quotes and escapes nothing, matching ProgramToken, which takes everything up to
  // the next quote.
  if (!AName.empty() && AName.find_first_of(" \t") == std::string_view::npos) return std::string(AName);
  // Appended piece by piece: GCC 12 warns of an overlap that cannot happen in the
  // concatenation of temporaries (-Wrestrict).
  std::string quoted;
  quoted.reserve(AName.size() + 2);
  quoted += '"';
  quoted += AName;
  quoted += '"';
  return quoted;
}

// Mirrors SplitCommandLine: the first token gets program-name quoting and the rest get argument
// quoting.
std::string JoinCommandLine(const std::vector<std::string>& ATokens) {
  std::string line;
  for (std::size_t i = 0; i < ATokens.size(); ++i) {
    if (i > 0) line += ' ';
    line += i == 0 ? QuoteProgramName(ATokens[i]) : QuoteArgument(ATokens[i]);
  }
  return line;
}

// The line includes the program, so FArgs[0] is the program token and FExec stays empty; this
// overload always returns true.
bool TNxCommandLine::SetCommandLine(std::string_view ACmdLine) {
  FArgs = SplitCommandLine(ACmdLine);
  FExec.clear();
  FCmdLine = ACmdLine;
  FCmdLineComplete = true;
  return true;
}

// Fails when the executable path is empty after trimming. The first token of AArgs is still split
// by the program rule. With the exclude option, exec C:\Tools\app.exe and args `app.exe -v` leave
// FArgs as ["-v"]; a first token matching neither the path nor the file name stays.
bool TNxCommandLine::SetCommandLine(std::string_view AExecPath, std::string_view AArgs,
                                    TNxCommandLineOptions AOptions) {
  if (TrimControlAndSpace(AExecPath).empty()) return false;
  FExec = AExecPath;
  FCmdLine = AArgs;
  FCmdLineComplete = false;
  FArgs = SplitCommandLine(AArgs);
  if (AOptions.Contains(cloExcludeExeNameFromArgs) && !FArgs.empty()) {
    const std::size_t slash = AExecPath.find_last_of("\\/:");
    const std::string_view fileName = slash == std::string_view::npos ? AExecPath : AExecPath.substr(slash + 1);
    if (SameTextAscii(FArgs[0], AExecPath) || SameTextAscii(FArgs[0], fileName)) FArgs.erase(FArgs.begin());
  }
  return true;
}

// An index out of range is ignored.
void TNxCommandLine::DeleteArgument(int AIndex) {
  if (AIndex >= 0 && AIndex < ArgCount()) FArgs.erase(FArgs.begin() + AIndex);
}

// Whether the process line's own program token is dropped depends on AOptions.
bool TNxCommandLine::SetCommandLineFromCurrentProcess(TNxCommandLineOptions AOptions) {
  const TNxProcessCommandLine process = CurrentProcessCommandLine();
  return SetCommandLine(process.ModulePath, process.CmdLine, AOptions);
}

// An index out of range yields an empty string, indistinguishable from an empty argument.
std::string TNxCommandLine::Argument(int AIndex) const {
  return AIndex >= 0 && AIndex < ArgCount() ? FArgs[static_cast<std::size_t>(AIndex)] : std::string();
}

// An empty set makes every token a switch body as it stands. Otherwise the leading character,
// possibly several bytes long, is cut off.
std::optional<std::string_view> TNxCommandLine::SwitchBody(std::string_view AToken, const TNxCharSet& AChars) const {
  if (AChars.none()) return AToken;
  std::size_t length = 0;
  if (!StartsWithCharOf(AToken, AChars, length)) return std::nullopt;
  return AToken.substr(length);
}

// Returns the first match from index 0. In the single-line form FArgs[0] is the program token and
// can match too.
std::optional<std::size_t> TNxCommandLine::SwitchIndex(std::string_view ASwitch, const TNxCharSet& AChars,
                                                       bool AIgnoreCase) const {
  for (std::size_t i = 0; i < FArgs.size(); ++i) {
    const auto body = SwitchBody(FArgs[i], AChars);
    if (body && SameToken(*body, ASwitch, AIgnoreCase)) return i;
  }
  return std::nullopt;
}

bool TNxCommandLine::FindSwitch(std::string_view ASwitch, bool AIgnoreCase) const {
  return FindSwitch(ASwitch, FSwitchChars, AIgnoreCase);
}

bool TNxCommandLine::FindSwitch(std::string_view ASwitch, const TNxCharSet& AChars, bool AIgnoreCase) const {
  return SwitchIndex(ASwitch, AChars, AIgnoreCase).has_value();
}

bool TNxCommandLine::FindSwitchKeyPair(std::string_view ASwitch, std::string& AValue, bool AIgnoreCase) const {
  return FindSwitchKeyPair(ASwitch, FSwitchChars, AValue, AIgnoreCase);
}

// The first matching argument wins, and AValue is untouched when none matches. If '=' is a
// separator, `-out=a.txt` answers "out" with a.txt. A body without a separator is its own key,
// with an empty value.
bool TNxCommandLine::FindSwitchKeyPair(std::string_view ASwitch, const TNxCharSet& AChars, std::string& AValue,
                                       bool AIgnoreCase) const {
  for (const std::string& arg : FArgs) {
    const auto body = SwitchBody(arg, AChars);
    if (!body) continue;
    std::size_t pos = 0;
    std::size_t keyEnd = body->size();
    std::size_t valueStart = body->size();
    while (pos < body->size()) {
      const std::size_t start = pos;
      const char32_t cp = NextUtf8CodePoint(*body, pos);
      if (cp <= 255 && FSeparatorChars.test(cp)) {
        keyEnd = start;
        valueStart = pos;
        break;
      }
    }
    if (SameToken(body->substr(0, keyEnd), ASwitch, AIgnoreCase)) {
      AValue = body->substr(valueStart);
      return true;
    }
  }
  return false;
}

bool TNxCommandLine::FindSwitchChain(std::string_view ASwitch, int AChainLength, std::vector<std::string>* AArgs,
                                     bool AIgnoreCase) const {
  return FindSwitchChain(ASwitch, FSwitchChars, AChainLength, AArgs, AIgnoreCase);
}

// A negative length collects until the next token that starts with a char in FSwitchChars, even in
// this overload. A positive length takes at most that many tokens, and zero takes all the rest.
// With `-i a b -o c` and -1 the chain is [a, b]. AArgs is cleared only when the switch is found.
bool TNxCommandLine::FindSwitchChain(std::string_view ASwitch, const TNxCharSet& AChars, int AChainLength,
                                     std::vector<std::string>* AArgs, bool AIgnoreCase) const {
  const auto index = SwitchIndex(ASwitch, AChars, AIgnoreCase);
  if (!index) return false;
  if (AArgs) {
    AArgs->clear();
    for (std::size_t i = *index + 1; i < FArgs.size(); ++i) {
      std::size_t length = 0;
      if (AChainLength < 0 && StartsWithCharOf(FArgs[i], FSwitchChars, length)) break;
      if (AChainLength > 0 && AArgs->size() >= static_cast<std::size_t>(AChainLength)) break;
      AArgs->push_back(FArgs[i]);
    }
  }
  return true;
}

bool TNxCommandLine::FindArgument(std::string_view AArg, bool AIgnoreCase) const {
  return FindArgumentChain(AArg, 0, nullptr, AIgnoreCase);
}

// Compares whole tokens with no switch-char stripping. A length of zero or less takes all the
// rest, so unlike FindSwitchChain a negative length does not stop at switches.
bool TNxCommandLine::FindArgumentChain(std::string_view AArg, int AChainLength, std::vector<std::string>* AArgs,
                                       bool AIgnoreCase) const {
  for (std::size_t i = 0; i < FArgs.size(); ++i) {
    if (!SameToken(FArgs[i], AArg, AIgnoreCase)) continue;
    if (AArgs) {
      const std::size_t rest = FArgs.size() - i - 1;
      const std::size_t take = AChainLength <= 0 ? rest : std::min(rest, static_cast<std::size_t>(AChainLength));
      AArgs->assign(FArgs.begin() + static_cast<std::ptrdiff_t>(i + 1),
                    FArgs.begin() + static_cast<std::ptrdiff_t>(i + 1 + take));
    }
    return true;
  }
  return false;
}

// Joins with single spaces and adds no quoting, unlike JoinCommandLine, so a token holding a blank
// comes out unquoted. FExec is set only by the two-part SetCommandLine.
std::string TNxCommandLine::GetCommandLine(bool AIncludeExec) const {
  std::vector<std::string> parts;
  if (AIncludeExec && !FExec.empty()) parts.push_back(FExec);
  parts.insert(parts.end(), FArgs.begin(), FArgs.end());
  std::string line;
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? " " : "") + parts[i];
  return line;
}
