// libFuzzer target for the ".ksc" shortcut reader: the input is read as a shortcut file
// with one cache of the system's key names for the whole file, as the loader does. Each
// line must read the same with the shared cache as with a cache of its own, a shortcut
// read must name itself in a text that reads back to it, and the table must find every
// number's first shortcut.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Locale.Utils.h"
#include "NxLib.Unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string text = DecodeText(std::span<const std::uint8_t>(AData, ASize), teUTF8);
  const auto lines = SplitTextLines(text);
  const TNlsLocalizedShortcuts table = ParseKscShortcuts(lines);

  TNxSystemKeyNames shared;
  std::map<std::int32_t, TShortCut> firstOfEach;
  for (const std::string_view line : lines) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view value = line.substr(eq + 1);
    TNxSystemKeyNames own;
    TNxShortCut withShared, withOwn;
    const bool read = withShared.FromString(value, shared);
    Require(read == withOwn.FromString(value, own), "the shared key-name cache changed a reading");
    Require(withShared.GetShortCut() == withOwn.GetShortCut(), "the shared key-name cache changed a shortcut");
    if (!read) {
      Require(withShared.GetShortCut() == 0, "an unread shortcut is not 0");
      continue;
    }
    const std::string name = withShared.ToString();
    if (!name.empty()) {
      TNxShortCut back;
      Require(back.FromString(name, shared) && back.GetShortCut() == withShared.GetShortCut(),
              "a shortcut's own name reads back to another");
    }
    std::int32_t id;
    if (line.size() >= 2 && line.front() != ';' && ParseLngInteger(line.substr(0, eq), id) && id != 0)
      firstOfEach.emplace(id, withShared.GetShortCut());
  }
  // The table holds a number for each line that gave one a shortcut, with the first.
  Require(table.Count() == firstOfEach.size(), "the table lost or invented a number");
  for (const auto& item : table.Items()) {
    const auto it = firstOfEach.find(item.ID);
    Require(it != firstOfEach.end(), "the table holds a number no line gave");
    Require(it->second == item.FItem, "the table kept a later shortcut");
  }
  return 0;
}
