/*
 * Shared text handling for the line-based list readers. DecodeListText turns a list's bytes into
 * UTF-8, viewing them in place when possible. The white-space helpers walk that UTF-8 by code
 * point, with a fast path for ASCII. The name tests decide which names a list may hold
 * (IsValidListName) and which relative names can be joined to a folder by text alone
 * (IsPlainRelativeName). The last helpers convert folder separators between the queue and lists
 * from Windows or POSIX.
 */
#include "uChecksumListText.h"

#include "NxLib.PathNames.h"
#include "NxLib.Unicode.h"
#include "uText.h"

// The result views either ABytes or AStorage, so whichever it views must outlive it. A body behind
// a UTF-8 mark is viewed in place only when it passes the well-formedness test; otherwise
// DecodeText converts it.
std::string_view DecodeListText(std::span<const std::uint8_t> ABytes, std::string& AStorage) {
  std::size_t markSize = 0;
  TTextEncoding encoding = GetBytesBOMEncoding(ABytes, markSize);
  if (encoding == teUnknown) encoding = IsValidUtf8Bytes(ABytes) ? teUTF8 : teANSI;
  const std::span<const std::uint8_t> body = ABytes.subspan(markSize);
  const std::string_view raw(reinterpret_cast<const char*>(body.data()), body.size());
  if (encoding == teUTF8 && IsWellFormedUtf8(raw)) return raw;
  AStorage = DecodeText(body, encoding);
  return AStorage;
}

std::size_t FindFirstWhiteSpace(std::string_view AText) {
  for (std::size_t pos = 0; pos < AText.size();) {
    const auto byte = static_cast<unsigned char>(AText[pos]);
    if (byte < 0x80) {  // a digest's digits and most names: one byte, one character, no decoding
      // ASCII white space here is space and 0x09 to 0x0D: tab, line feed, vertical tab, form feed,
      // carriage return.
      if (byte == ' ' || (byte >= 0x09 && byte <= 0x0D)) return pos;
      ++pos;
      continue;
    }
    const std::size_t at = pos;
    // NextUtf8CodePoint moves pos past the whole character, so `at` keeps its start offset to
    // return.
    if (IsUnicodeWhiteSpace(NextUtf8CodePoint(AText, pos))) return at;
  }
  return std::string_view::npos;
}

// Scans the whole text forward, keeping the latest match. For example, "a b\tc" returns 3 with
// ALength 1. With no white space it returns npos and ALength 0.
std::size_t FindLastWhiteSpace(std::string_view AText, std::size_t& ALength) {
  std::size_t found = std::string_view::npos;
  ALength = 0;
  for (std::size_t pos = 0; pos < AText.size();) {
    const std::size_t at = pos;
    if (IsUnicodeWhiteSpace(NextUtf8CodePoint(AText, pos))) {
      found = at;
      ALength = pos - at;
    }
  }
  return found;
}

std::string_view SkipWhiteSpace(std::string_view AText) {
  std::size_t pos = 0;
  while (pos < AText.size()) {
    std::size_t next = pos;
    if (!IsUnicodeWhiteSpace(NextUtf8CodePoint(AText, next))) break;
    pos = next;
  }
  return AText.substr(pos);
}

bool IsValidListName(std::string_view AName) {
  // The folder part keeps its trailing separator. For example, "C:\dir\a?b" splits into "C:\dir\"
  // and "a?b", and the '?' in the file part makes it invalid.
  const std::size_t split = AName.find_last_of("\\:");
  const std::string_view folder = split == std::string_view::npos ? std::string_view() : AName.substr(0, split + 1);
  const std::string_view file = split == std::string_view::npos ? AName : AName.substr(split + 1);
  auto isControl = [](char c) { return static_cast<unsigned char>(c) < 32; };
  for (const char c : file)
    if (isControl(c) || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) return false;
  for (const char c : folder)
    if (isControl(c) || std::string_view("\"<>|").find(c) != std::string_view::npos) return false;
  return true;
}

namespace {

// Only the text before the first dot counts, in any letter case. "nul.txt" is a device name, as is
// "COM1"; "COM10" is not, because its stem has five characters.
bool IsDeviceName(std::string_view APart) {
  const std::string_view name = APart.substr(0, APart.find('.'));
  if (name.size() != 3 && name.size() != 4) return false;
  const std::string stem = UpperCaseAscii(name);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

bool IsPlainNameCharacter(char AChar) {
  return (AChar >= 'a' && AChar <= 'z') || (AChar >= 'A' && AChar <= 'Z') || (AChar >= '0' && AChar <= '9') ||
         AChar == '_' || AChar == '-' || AChar == '.';
}

}  // namespace

bool IsPlainRelativeName(std::string_view AName) {
  std::size_t start = 0;
  // The loop runs one step past the end, so the last part is checked too. An empty name, or a
  // leading, doubled or trailing separator, gives an empty part and false. For example, "a/b.txt"
  // passes while "a//b" and ".." do not.
  for (std::size_t i = 0; i <= AName.size(); ++i) {
    if (i < AName.size() && IsPlainNameCharacter(AName[i])) continue;
    if (i < AName.size() && AName[i] != '/' && !(AName[i] == '\\' && SystemPathDelimiter == '\\')) return false;
    const std::string_view part = AName.substr(start, i - start);
    // Windows drops a trailing dot (and "." or ".." name other folders); a device's name
    // stands for the device in any folder on older Windows.
    if (part.empty() || part.back() == '.' || IsDeviceName(part)) return false;
    start = i + 1;
  }
  return true;
}

std::string SlashesToBackslashes(std::string_view AName) {
  std::string name(AName);
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

std::string NativeListName(std::string_view AName) {
  return SystemPathDelimiter == '\\' ? SlashesToBackslashes(AName) : std::string(AName);
}

std::string WindowsListName(std::string_view AName) { return SystemPathName(AName); }

bool FitsWindowsList(std::string_view AName) {
  return SystemPathDelimiter == '\\' || AName.find('\\') == std::string_view::npos;
}
