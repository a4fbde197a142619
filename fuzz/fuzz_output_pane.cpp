// libFuzzer target for names that lists bring into the main window: the output pane's
// tokens cover any text without gaps and its RTF document stays 7-bit with balanced
// groups; Search online puts any name into exactly one argument; and any text compiles
// (or is refused) and matches as a search without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "NxLib.CommandLine.h"
#include "uOutputPane.h"
#include "uQueueFilter.h"
#include "uSearchOnline.h"

namespace {

void Require(bool ACondition, const char* AWhat) {
  if (ACondition) return;
  std::fprintf(stderr, "broken: %s\n", AWhat);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string text(reinterpret_cast<const char*>(AData), ASize);

  std::size_t covered = 0;
  for (const TOutputToken& t : TokenizeOutput(text)) {
    Require(t.Start == covered && t.Length > 0, "tokens leave a gap");
    covered = t.Start + t.Length;
  }
  Require(covered == text.size(), "tokens do not reach the end");

  const std::string rtf = BuildOutputRtf(text, {});
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    Require(static_cast<unsigned char>(rtf[i]) < 0x80, "RTF beyond 7 bits");
    if (rtf[i] == '\\') {
      ++i;
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}') --depth;
    Require(depth > 0 || i + 1 == rtf.size(), "RTF group closed early");
  }
  Require(depth == 0, "RTF groups unbalanced");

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
