#include "NxLib.Locale.Utils.h"

#include "NxLib.Locale.Api.h"
#include "uText.h"

namespace {

struct TKeyName {
  unsigned Key;
  std::string_view Name;
};
constexpr TKeyName KeyNames[] = {
    {8, "BkSp"},  {9, "Tab"},   {13, "Enter"}, {27, "Esc"},   {32, "Space"}, {33, "PgUp"},
    {34, "PgDn"}, {35, "End"},  {36, "Home"},  {37, "Left"},  {38, "Up"},    {39, "Right"},
    {40, "Down"}, {45, "Ins"},  {46, "Del"},
};

struct TModifier {
  std::string_view Prefix;
  TShortCut Flag;
};
// Also the order in which ToString writes them.
constexpr TModifier Modifiers[] = {{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}, {"Win+", scWin}};

}  // namespace

std::string ShortCutKeyName(unsigned AKey) {
  for (const auto& k : KeyNames)
    if (k.Key == AKey) return std::string(k.Name);
  if ((AKey >= '0' && AKey <= '9') || (AKey >= 'A' && AKey <= 'Z')) return std::string(1, static_cast<char>(AKey));
  if (AKey >= 96 && AKey <= 105) return std::string(1, static_cast<char>('0' + AKey - 96));
  if (AKey >= 112 && AKey <= 135) return "F" + std::to_string(AKey - 111);
  if (AKey < 8 || AKey > 255) return {};
  return LocaleApi().KeyName(AKey);
}

TNxShortCut TNxShortCut::FromKey(TNxShiftState AShift, unsigned AKey) {
  if (AKey > 255) return TNxShortCut();
  TShortCut s = static_cast<TShortCut>(AKey);
  if (AShift.Shift) s |= scShift;
  if (AShift.Ctrl) s |= scCtrl;
  if (AShift.Alt) s |= scAlt;
  if (AShift.Win) s |= scWin;
  return TNxShortCut(s);
}

bool TNxShortCut::FromString(std::string_view S) {
  FShortCut = 0;
  TShortCut mods = 0;
  for (bool found = true; found;) {
    found = false;
    if (!S.empty() && S.front() == '^') {
      mods |= scCtrl;
      S.remove_prefix(1);
      found = true;
      continue;
    }
    for (const auto& m : Modifiers) {
      if (S.size() >= m.Prefix.size() && SameTextAscii(S.substr(0, m.Prefix.size()), m.Prefix)) {
        mods |= m.Flag;
        S.remove_prefix(m.Prefix.size());
        found = true;
        break;
      }
    }
  }
  if (S.empty()) return false;
  // The number-pad digits share their names with the digit keys, which come first.
  for (unsigned key = 8; key <= 255; ++key) {
    const std::string name = ShortCutKeyName(key);
    if (!name.empty() && SameTextAscii(name, S)) {
      FShortCut = static_cast<TShortCut>(mods | key);
      return true;
    }
  }
  return false;
}

std::string TNxShortCut::ToString() const {
  const std::string name = ShortCutKeyName(ToKey());
  if (name.empty()) return {};
  std::string s;
  for (const auto& m : Modifiers)
    if (FShortCut & m.Flag) s += m.Prefix;
  return s + name;
}

TNxShiftState TNxShortCut::ToShiftState() const {
  return {(FShortCut & scShift) != 0, (FShortCut & scCtrl) != 0, (FShortCut & scAlt) != 0, (FShortCut & scWin) != 0};
}

std::uint16_t TNxShortCut::ToHotKey() const {
  const TNxShiftState s = ToShiftState();
  const unsigned mods = (s.Alt ? 1u : 0u) | (s.Ctrl ? 2u : 0u) | (s.Shift ? 4u : 0u) | (s.Win ? 8u : 0u);
  return static_cast<std::uint16_t>(mods << 8 | ToKey());
}
