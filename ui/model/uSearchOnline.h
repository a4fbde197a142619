#pragma once
// Search online and Show in Windows Explorer without splicing outside text into
// a command line. A file name from a loaded list, or a digest text, may hold quotes,
// switches and line breaks; here it is cleaned (quotes and control characters removed,
// trimmed on the right) and then either passed as exactly one argument, quoted by the
// rules of CommandLineToArgvW, or percent-encoded into a URL.

#include <optional>
#include <string>
#include <string_view>

#include "uFileHashInfo.h"

// AText without '"', without control characters (C0, DEL, C1) and without blanks and
// controls at its end. Malformed UTF-8 becomes U+FFFD.
std::string CleanSearchText(std::string_view AText);

// The texts the Search online items search for: the file-name part of the record's path,
// or its digest of AHash in AForm (empty without one).
std::string SearchOnlineFileNameText(const TNxFileHashInfo& AInfo);
std::string SearchOnlineDigestText(const TNxFileHashInfo& AInfo, TNxHash AHash, TNxDigestOutputType AForm);
// The record's digests for the clipboard, in AForm and algorithm order: the digest alone
// when there is one, else one "ALG: digest" line each (lines end with CR LF).
std::string CopyDigestText(const TNxFileHashInfo& AInfo, TNxDigestOutputType AForm);

// The browser's command (the default value of HKEY_CLASSES_ROOT\http\shell\open\command,
// environment variables expanded) with the search put in: the first argument holding
// "%1" has that "%1" replaced by "? " and the cleaned text ("? " makes browsers search
// rather than open an address, and keeps the text from reading as a switch), and the
// argument is written back quoted as one. After "--single-argument" (Chromium-based
// browsers take the rest of the line literally) the text follows unquoted; it can hold
// no quote. Without any "%1" the search is appended as a last argument. The program part
// of the command is kept as registered. Nothing (nullopt) for a blank text or command.
// The result is the command line for CreateProcessW(nullptr, ...).
std::optional<std::string> BuildSearchOnlineCommand(std::string_view ABrowserCommand, std::string_view AText);

// RFC 3986 percent-encoding of the UTF-8 bytes: only A-Z a-z 0-9 - . _ ~ stay.
std::string PercentEncode(std::string_view AText);
// ABaseUrl (such as "https://duckduckgo.com/?q=") followed by the cleaned text
// percent-encoded, for ShellExecuteW; nullopt for a blank text.
std::optional<std::string> SearchOnlineUrl(std::string_view ABaseUrl, std::string_view AText);

// The path Explorer should select: "\\?\C:\x" and the native "\??\C:\x" become "C:\x",
// "\\?\UNC\srv\share\x" and "\??\UNC\srv\share\x" become "\\srv\share\x"; other names unchanged.
std::string ExplorerPathName(std::string_view APath);
// Explorer's parameters "/select,"path"" for APath (after ExplorerPathName); nullopt when
// the name holds a quote or a control character, ends with a backslash, or is empty, since
// Explorer's own command-line parser cannot take those safely. Prefer
// SHOpenFolderAndSelectItems, which takes no command line at all.
std::optional<std::string> ExplorerSelectParameters(std::string_view APath);
