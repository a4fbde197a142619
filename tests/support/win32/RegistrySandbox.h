#pragma once
// The keys and values a test may touch, saved before it, cleared for it and put back
// afterwards, with any parent keys the test created removed again: the Wine prefix is
// shared by all test binaries, and the 32- and 64-bit binaries may run at the same time.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The view this test process writes by default.
inline constexpr REGSAM OwnView = sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;

struct TRegValue {
  std::wstring Name;
  DWORD Type = REG_NONE;
  std::vector<BYTE> Data;
  bool operator==(const TRegValue&) const = default;
};

struct TRegTree {
  bool Exists = false;
  std::vector<TRegValue> Values;                          // sorted by name
  std::vector<std::pair<std::wstring, TRegTree>> SubKeys;  // sorted by name
  bool operator==(const TRegTree&) const = default;
};

TRegTree ReadTree(HKEY ARoot, const std::wstring& APath, REGSAM AView);
// Creates the key and writes ATree's values and sub-keys into it (what is there stays).
void WriteTree(HKEY ARoot, const std::wstring& APath, REGSAM AView, const TRegTree& ATree);
// Removes the key with everything below it.
void DeleteTreeIn(HKEY ARoot, const std::wstring& APath, REGSAM AView);
// A REG_SZ value of ATree without its terminator; "<missing>" when there is none.
std::wstring StringValueOf(const TRegTree& ATree, const std::wstring& AName);

// A watched key (whole tree) or a single value of a key that is not ours.
struct TWatched {
  HKEY Root;
  std::wstring Path;
  REGSAM View;
  bool IsValue = false;
  std::wstring ValueName = {};
};

// One test binary at a time, 32- or 64-bit, holds the sandboxed keys: from its first
// sandbox until the process ends.
class TRegistrySandbox {
 public:
  explicit TRegistrySandbox(const std::vector<TWatched>& AWatched);  // saves, then clears
  ~TRegistrySandbox();                                               // restores
  TRegistrySandbox(const TRegistrySandbox&) = delete;
  TRegistrySandbox& operator=(const TRegistrySandbox&) = delete;

  // The current state of everything watched, for "nothing changed" checks.
  std::vector<TRegTree> Capture() const;

 private:
  struct TSaved {
    TWatched Watched;
    std::vector<bool> AncestorExisted;  // "A", "A\B", ... up to the parent
    TRegTree Tree;                      // for a value: the value alone, if any
    bool KeyExisted;
  };
  std::vector<TSaved> FSaved;
};

// Small accessors for reading back in a chosen view.
bool KeyExistsIn(HKEY ARoot, const std::string& APath, REGSAM AView);
// Missing values give false; AData is the string without its terminator.
bool ReadStringIn(HKEY ARoot, const std::string& APath, const std::string& AName, REGSAM AView, std::string& AData);
std::string StringIn(HKEY ARoot, const std::string& APath, const std::string& AName, REGSAM AView);
bool ValueExistsIn(HKEY ARoot, const std::string& APath, const std::string& AName, REGSAM AView,
                   DWORD* AType = nullptr, DWORD* ASize = nullptr);
void WriteStringIn(HKEY ARoot, const std::string& APath, const std::string& AName, const std::string& AData,
                   REGSAM AView);
void CreateKeyIn(HKEY ARoot, const std::string& APath, REGSAM AView, bool AVolatile = false);
