#pragma once
// Keyboard shortcuts as one 16-bit value (the virtual-key code in the low byte, the
// modifiers above it) and their texts, such as "Ctrl+Shift+S", in translation files.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scWin = 0x1000;

// The modifier keys held with a key, as the window layer reports them.
struct TNxShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Win = false;
};

// The system's names of the keys we do not name ourselves, asked for once, when the first
// text needs them: a file of shortcuts shares one set, so that names no key has cost the
// system calls once per file rather than once per line.
class TNxSystemKeyNames {
 public:
  const std::string& Name(unsigned AKey);
  // The first code whose name is AUpperName (upper-cased); 0 when none has it.
  unsigned Find(const std::string& AUpperName);

 private:
  void Fill();

  std::array<std::string, 256> FNames;
  std::unordered_map<std::string, unsigned> FIndex;
  bool FFilled = false;
};

class TNxShortCut {
 public:
  constexpr TNxShortCut() = default;
  constexpr explicit TNxShortCut(TShortCut AShortCut) : FShortCut(AShortCut) {}

  // Keys above 255 give no shortcut.
  static TNxShortCut FromKey(TNxShiftState AShift, unsigned AKey);
  // Modifier prefixes in any order and case ("Shift+", "Ctrl+" or "^", "Alt+", "Win+"),
  // then a key name. False, with the shortcut 0, when the text names no key.
  bool FromString(std::string_view S);
  // The same with the system's key names taken from ASystemNames.
  bool FromString(std::string_view S, TNxSystemKeyNames& ASystemNames);
  // Prefixes in the order Shift, Ctrl, Alt, Win; empty for a key without a name.
  std::string ToString() const;

  unsigned ToKey() const { return FShortCut & 0xFF; }
  TNxShiftState ToShiftState() const;
  // The modifiers as RegisterHotKey and the hot-key control take them (MOD_ALT 1,
  // MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8) in the high byte, the key in the low one.
  std::uint16_t ToHotKey() const;
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue) { FShortCut = AValue; }

 private:
  TShortCut FShortCut = 0;
};

// The name of a virtual-key code from 8 to 255: our own for the common keys, otherwise
// the system's (empty when it has none).
std::string ShortCutKeyName(unsigned AKey);
