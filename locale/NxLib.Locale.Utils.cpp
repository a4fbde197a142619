#include "NxLib.Locale.Utils.h"

#include <array>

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

constexpr std::size_t MaxKeyNameLength = 32;

// Our own names of the codes 0 to 255, empty where the system names the key.
const std::array<std::string, 256>& OwnKeyNames() {
  static const std::array<std::string, 256> names = [] {
    std::array<std::string, 256> n;
    for (const auto& k : KeyNames) n[k.Key] = k.Name;
    for (unsigned key = '0'; key <= '9'; ++key) n[key] = n[key + 48] = std::string(1, static_cast<char>(key));
    for (unsigned key = 'A'; key <= 'Z'; ++key) n[key] = std::string(1, static_cast<char>(key));
    // Appending, not operator+: GCC 12 warns of a false overlap in the latter.
    for (unsigned f = 1; f <= 24; ++f) n[111 + f].append("F").append(std::to_string(f));
    return n;
  }();
  return names;
}

}  // namespace

namespace {

// Upper-cased names to the first code from 8 to 255 that has each, so that a digit is the
// digit key, never the number-pad key of the same name.
void IndexNames(const std::array<std::string, 256>& ANames, std::unordered_map<std::string, unsigned>& AIndex) {
  for (unsigned key = 8; key <= 255; ++key)
    if (!ANames[key].empty()) AIndex.emplace(UpperCaseAscii(ANames[key]), key);
}

const std::unordered_map<std::string, unsigned>& OwnKeyIndex() {
  static const std::unordered_map<std::string, unsigned> index = [] {
    std::unordered_map<std::string, unsigned> i;
    IndexNames(OwnKeyNames(), i);
    return i;
  }();
  return index;
}

}  // namespace

void TNxSystemKeyNames::Fill() {
  if (FFilled) return;
  const auto& own = OwnKeyNames();
  for (unsigned key = 8; key <= 255; ++key)
    if (own[key].empty()) FNames[key] = LocaleApi().KeyName(key);
  IndexNames(FNames, FIndex);
  FFilled = true;
}

const std::string& TNxSystemKeyNames::Name(unsigned AKey) {
  Fill();
  return FNames[AKey & 0xFF];
}

unsigned TNxSystemKeyNames::Find(const std::string& AUpperName) {
  Fill();
  const auto it = FIndex.find(AUpperName);
  return it == FIndex.end() ? 0 : it->second;
}

namespace {

// Our own names first; only a name we do not have asks the system's, once per set.
unsigned KeyFromName(std::string_view AName, TNxSystemKeyNames& ASystemNames) {
  // No key's name is longer; a long text need not be looked up.
  if (AName.empty() || AName.size() > MaxKeyNameLength) return 0;
  const std::string name = UpperCaseAscii(AName);
  if (const auto it = OwnKeyIndex().find(name); it != OwnKeyIndex().end()) return it->second;
  return ASystemNames.Find(name);
}

}  // namespace

std::string ShortCutKeyName(unsigned AKey) {
  if (AKey < 8 || AKey > 255) return {};
  const std::string& name = OwnKeyNames()[AKey];
  return name.empty() ? LocaleApi().KeyName(AKey) : name;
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
  TNxSystemKeyNames names;
  return FromString(S, names);
}

bool TNxShortCut::FromString(std::string_view S, TNxSystemKeyNames& ASystemNames) {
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
  const unsigned key = KeyFromName(S, ASystemNames);
  if (key == 0) return false;
  FShortCut = static_cast<TShortCut>(mods | key);
  return true;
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
