/*
 * Builds what the search, open-folder and copy commands hand on. These are search text cleaned of
 * quotes and control characters, a browser command line or a URL carrying that text, Explorer's
 * select parameters for a path, and digest text for the clipboard. Both search builders clean the
 * text first and give nothing when it cleans to empty.
 */
#include "uSearchOnline.h"

#include <utility>
#include <vector>

#include "NxLib.CommandLine.h"
#include "NxLib.Unicode.h"
#include "uPathNames.h"

std::string CleanSearchText(std::string_view AText) {
  std::string clean;
  clean.reserve(AText.size());
  std::size_t pos = 0;
  while (pos < AText.size()) {
    const std::size_t start = pos;
    const char32_t cp = NextUtf8CodePoint(AText, pos);
    // Quotes, C0 controls (tab and line breaks among them), DEL and C1 controls are dropped.
    if (cp == U'"' || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) continue;
    // A U+FFFD from a bad sequence is written out as its three-byte form, so the result is valid
    // UTF-8. A U+FFFD that really stands in the input is copied as it is.
    if (cp == 0xFFFD && !(pos - start == 3 && AText.substr(start, 3) == "\xEF\xBF\xBD"))
      clean += "\xEF\xBF\xBD";  // a malformed sequence
    else
      clean.append(AText.substr(start, pos - start));
  }
  while (!clean.empty() && static_cast<unsigned char>(clean.back()) <= ' ') clean.pop_back();
  return clean;
}

std::string SearchOnlineFileNameText(const TNxFileHashInfo& AInfo) {
  const std::string& path = AInfo.FileName().empty() ? AInfo.FileCaption() : AInfo.FileName();
  // Only the last part of the path is kept, split at Windows separators.
  return std::string(ExtractFileNamePart(path, psWindows));
}

std::string SearchOnlineDigestText(const TNxFileHashInfo& AInfo, TNxHash AHash, TNxDigestOutputType AForm) {
  if (!AInfo.Digests()) return {};
  const INxDigest digest = AInfo.GetDigest(AHash);
  return digest ? digest->AsString(AForm) : std::string();
}

namespace {

// The length of the program part of a command line, by the rule for a program name: a
// leading quote runs to the next quote, else the name runs to the next blank or tab.
std::size_t ProgramPartLength(std::string_view ACommand) {
  if (!ACommand.empty() && ACommand[0] == '"') {
    const std::size_t close = ACommand.find('"', 1);
    // An unclosed quote makes the whole command the program part.
    return close == std::string_view::npos ? ACommand.size() : close + 1;
  }
  const std::size_t end = ACommand.find_first_of(" \t");
  return end == std::string_view::npos ? ACommand.size() : end;
}

bool SameAsciiNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    const char a = (A[i] >= 'A' && A[i] <= 'Z') ? static_cast<char>(A[i] + 32) : A[i];
    const char b = (B[i] >= 'A' && B[i] <= 'Z') ? static_cast<char>(B[i] + 32) : B[i];
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> BuildSearchOnlineCommand(std::string_view ABrowserCommand, std::string_view AText) {
  const std::string search = CleanSearchText(AText);
  std::size_t lead = 0;
  while (lead < ABrowserCommand.size() && (ABrowserCommand[lead] == ' ' || ABrowserCommand[lead] == '\t')) ++lead;
  const std::string_view command = ABrowserCommand.substr(lead);
  if (search.empty() || command.empty()) return std::nullopt;
  const std::size_t programLength = ProgramPartLength(command);
  std::string line(command.substr(0, programLength));
  // A line break in the program part refuses the command.
  if (line.find_first_of("\r\n") != std::string::npos) return std::nullopt;
  // The arguments after the program, split the way the browser will split them.
  std::vector<std::string> args = SplitCommandLine(std::string("x ") + std::string(command.substr(programLength)));
  if (!args.empty()) args.erase(args.begin());
  const std::string query = "? " + search;
  bool placed = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // Only the first "%1" takes the query; a later one is passed on as text.
    const std::size_t at = placed ? std::string::npos : arg.find("%1");
    if (at != std::string::npos) {
      placed = true;
      if (i > 0 && SameAsciiNoCase(args[i - 1], "--single-argument")) {
        // Everything after the switch is the one argument, taken literally.
        arg.replace(at, 2, query);
        line += ' ';
        line += arg;
        break;
      }
      arg.replace(at, 2, query);
    } else if (arg == "%*") {
      continue;
    }
    line += ' ';
    line += QuoteArgument(arg);
  }
  // Without a "%1", the query goes last: "b.exe --new" yields b.exe, then --new, then the quoted
  // "? text".
  if (!placed) {
    line += ' ';
    line += QuoteArgument(query);
  }
  return line;
}

std::string PercentEncode(std::string_view AText) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(AText.size() * 3);
  for (const char ch : AText) {
    const auto c = static_cast<unsigned char>(ch);
    // The unreserved characters of RFC 3986 stay. Every other byte, including each byte of a
    // multibyte UTF-8 character, becomes %XX: "a b" gives "a%20b".
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += Hex[c >> 4];
      out += Hex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> SearchOnlineUrl(std::string_view ABaseUrl, std::string_view AText) {
  const std::string search = CleanSearchText(AText);
  if (search.empty()) return std::nullopt;
  return std::string(ABaseUrl) + PercentEncode(search);
}

std::string ExplorerPathName(std::string_view APath) {
  // The native "\??\" prefix names the same things as the Win32 "\\?\" one.
  if (APath.starts_with("\\\\?\\UNC\\") || APath.starts_with("\\??\\UNC\\"))
    return "\\\\" + std::string(APath.substr(8));
  // "\\?\C:\x" becomes "C:\x" only with a drive colon at index 5. "\\?\UNC\srv\share" becomes
  // "\\srv\share". Other prefixed paths stay as given.
  if ((APath.starts_with("\\\\?\\") || APath.starts_with("\\??\\")) && APath.size() >= 6 && APath[5] == ':')
    return std::string(APath.substr(4));
  return std::string(APath);
}

std::optional<std::string> ExplorerSelectParameters(std::string_view APath) {
  const std::string path = ExplorerPathName(APath);
  // An empty path or one ending in a backslash gives nothing, and so does one holding a quote or a
  // control character, since the path is placed inside quotes.
  if (path.empty() || path.back() == '\\') return std::nullopt;
  std::size_t pos = 0;
  while (pos < path.size()) {
    const char32_t cp = NextUtf8CodePoint(path, pos);
    if (cp == U'"' || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return std::nullopt;
  }
  return "/select,\"" + path + "\"";
}

std::string CopyDigestText(const TNxFileHashInfo& AInfo, TNxDigestOutputType AForm) {
  std::vector<std::pair<TNxHash, std::string>> digests;
  for (int i = 0; i < HashCount; ++i)
    if (const INxDigest digest = AInfo.GetDigest(HashAt(i))) digests.emplace_back(HashAt(i), digest->AsString(AForm));
  // One digest is copied bare. Several give "Name: digest" lines, each ending in CR LF, and none
  // gives an empty string.
  if (digests.size() == 1) return digests.front().second;
  std::string text;
  for (const auto& [hash, digest] : digests) text += std::string(HashDisplayName(hash)) + ": " + digest + "\r\n";
  return text;
}
