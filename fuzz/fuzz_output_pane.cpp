// libFuzzer target for names that lists bring into the main window: the output pane's
// tokens cover any text without gaps and styling it line by line gives the same styles;
// Search online puts any name into exactly one argument; and any text compiles
// (or is refused) and matches as a search without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzRequire.h"
#include "NxLib.CommandLine.h"
#include "uOutputPane.h"
#include "uQueueFilter.h"
#include "uSearchOnline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string text(reinterpret_cast<const char*>(AData), ASize);

  std::size_t covered = 0;
  for (const TOutputToken& t : TokenizeOutput(text)) {
    Require(t.Start == covered && t.Length > 0, "tokens leave a gap");
    covered = t.Start + t.Length;
  }
  Require(covered == text.size(), "tokens do not reach the end");

  std::string whole;
  for (const TOutputToken& t : TokenizeOutput(text)) whole.append(t.Length, static_cast<char>(OutputTokenStyle(t.Kind)));
  std::string byLine;
  TOutputRange range = rsUnKnown;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find_first_of("\r\n", start);
    end = end == std::string::npos ? text.size() : end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    StyleOutputLine(std::string_view(text).substr(start, end - start), range, byLine);
    start = end;
  }
  Require(byLine == whole, "line-by-line styles differ from the whole text's");

  const char* const browser = "\"C:\\Program Files\\b\\b.exe\" -osint -url \"%1\"";
  if (const auto line = BuildSearchOnlineCommand(browser, text)) {
    const std::vector<std::string> tokens = SplitCommandLine(*line);
    Require(tokens.size() == 4 && tokens[3] == "? " + CleanSearchText(text), "search text is not one argument");
  } else {
    Require(CleanSearchText(text).empty(), "a search text was refused");
  }
  if (const auto url = SearchOnlineUrl("https://x.test/?q=", text))
    Require(url->find_first_of(" \"\r\n\t&#") == std::string::npos, "URL not encoded");

  TNxFileHashInfo info(text, text, pthDos, 1, 0, 0);
  for (bool regex : {false, true}) {
    TQueueFilter filter;
    if (filter.SetOptions({qfkAll, text, true, regex})) filter.Passes(info);
  }
  return 0;
}
