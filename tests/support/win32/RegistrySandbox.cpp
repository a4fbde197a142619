/*
 * Saves, clears and restores registry keys and single values around a test, and offers small UTF-8
 * accessors for reading and writing in a chosen view. The constructor first takes a process-wide
 * named mutex, then records each watched entry's tree or value, whether its key existed and
 * whether each ancestor key existed, and only then deletes what it watches. The destructor replays
 * that record: trees are deleted and rewritten, a value is set back or deleted, and keys that were
 * absent before are removed only when left empty, deepest first. ReadTree gives a name-sorted
 * snapshot, so Capture results compare with ==.
 */
#include "win32/RegistrySandbox.h"

#include <algorithm>

#include "uWideText.h"

namespace {

// Every prefix that ends just before a backslash, shortest first: "A\B\C" gives "A" and "A\B". The
// path itself is not included, and a path with no backslash gives nothing. This order matches
// TSaved::AncestorExisted, and the destructor walks it backwards.
std::vector<std::wstring> Ancestors(const std::wstring& APath) {
  std::vector<std::wstring> result;
  for (std::size_t p = APath.find(L'\\'); p != std::wstring::npos; p = APath.find(L'\\', p + 1))
    result.push_back(APath.substr(0, p));
  return result;
}

// Null on any failure, so callers test the handle instead of an error code; a non-null handle is
// the caller's to close.
HKEY OpenIn(HKEY ARoot, const std::wstring& APath, REGSAM AAccess) {
  HKEY key = nullptr;
  return RegOpenKeyExW(ARoot, APath.c_str(), 0, AAccess, &key) == ERROR_SUCCESS ? key : nullptr;
}

// Existence here means the key can be opened for reading in that view, so a key that refuses
// KEY_READ counts as absent.
bool ExistsIn(HKEY ARoot, const std::wstring& APath, REGSAM AView) {
  const HKEY key = OpenIn(ARoot, APath, KEY_READ | AView);
  if (key) RegCloseKey(key);
  return key != nullptr;
}

// A key that cannot be opened reports false, so the destructor's deletions never target a key that
// is not there.
bool IsEmptyKey(HKEY ARoot, const std::wstring& APath, REGSAM AView) {
  const HKEY key = OpenIn(ARoot, APath, KEY_READ | AView);
  if (!key) return false;
  DWORD subKeys = 0, values = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  return subKeys == 0 && values == 0;
}

// Two queries: the first asks only for type and byte size, the second fills a buffer of that size.
// The final resize trims to the size the second call reported.
bool ReadValue(HKEY AKey, const std::wstring& AName, TRegValue& AValue) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(AKey, AName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  AValue.Name = AName;
  AValue.Type = type;
  AValue.Data.resize(size);
  RegQueryValueExW(AKey, AName.c_str(), nullptr, &type, AValue.Data.data(), &size);
  AValue.Data.resize(size);
  return true;
}

// A REG_SZ value's text without its terminator.
std::wstring ValueText(const TRegValue& AValue) {
  // The byte count is divided by the size of wchar_t, and then every trailing NUL is stripped. For
  // example, "ab" stored as 6 bytes with its terminator becomes "ab".
  std::wstring text(reinterpret_cast<const wchar_t*>(AValue.Data.data()), AValue.Data.size() / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

// A watched value is the value alone: the shared key holding it may stay behind empty.
TRegTree ReadWatched(const TWatched& AWatched) {
  // A value watch yields a tree holding at most one value. Exists is true only when the value
  // itself was found, not merely its key.
  if (!AWatched.IsValue) return ReadTree(AWatched.Root, AWatched.Path, AWatched.View);
  TRegTree tree;
  if (const HKEY key = OpenIn(AWatched.Root, AWatched.Path, KEY_READ | AWatched.View)) {
    TRegValue value;
    if (ReadValue(key, AWatched.ValueName, value)) {
      tree.Exists = true;
      tree.Values.push_back(value);
    }
    RegCloseKey(key);
  }
  return tree;
}

// The 32- and 64-bit test binaries watch the same keys: one of them at a time, held
// from the first sandbox until the process ends (an abandoned hold passes on too).
void HoldRegistryForThisProcess() {
  // A function-local static, so only the first call in the process creates the mutex and waits on
  // it. The handle is never released or closed, so later sandboxes pass straight through. If
  // creation fails, m is null and no wait happens.
  static const HANDLE mutex = [] {
    const HANDLE m = CreateMutexW(nullptr, FALSE, L"Local\\QuorvexTestsRegistry");
    if (m) WaitForSingleObject(m, INFINITE);
    return m;
  }();
  (void)mutex;
}

}  // namespace

// A recursive snapshot: values first, then each sub-key, which is reopened from ARoot by its full
// path. A key that cannot be opened gives a default tree with Exists false.
TRegTree ReadTree(HKEY ARoot, const std::wstring& APath, REGSAM AView) {
  TRegTree tree;
  const HKEY key = OpenIn(ARoot, APath, KEY_READ | AView);
  if (!key) return tree;
  tree.Exists = true;
  DWORD subKeys = 0, longestKey = 0, values = 0, longestValue = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values, &longestValue, nullptr,
                   nullptr, nullptr);
  // One buffer serves both enumerations. It is sized by the longer of the longest sub-key name and
  // the longest value name, plus one for the terminator.
  std::vector<wchar_t> name(std::max(longestKey, longestValue) + 1);
  for (DWORD i = 0; i < values; ++i) {
    // Reset on every pass, because the enumeration call replaces it with the number of characters
    // written.
    DWORD length = static_cast<DWORD>(name.size());
    TRegValue value;
    if (RegEnumValueW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        ReadValue(key, std::wstring(name.data(), length), value))
      tree.Values.push_back(value);
  }
  for (DWORD i = 0; i < subKeys; ++i) {
    DWORD length = static_cast<DWORD>(name.size());
    if (RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      const std::wstring sub(name.data(), length);
      tree.SubKeys.emplace_back(sub, ReadTree(ARoot, APath + L"\\" + sub, AView));
    }
  }
  RegCloseKey(key);
  // Sorting by name makes two snapshots of the same content compare equal whatever order the
  // enumeration returned.
  std::sort(tree.Values.begin(), tree.Values.end(), [](auto& a, auto& b) { return a.Name < b.Name; });
  std::sort(tree.SubKeys.begin(), tree.SubKeys.end(), [](auto& a, auto& b) { return a.first < b.first; });
  return tree;
}

// RegDeleteTreeW with a null sub-key empties the opened key but leaves the key itself, so
// RegDeleteKeyExW then removes it in the same view. For a missing key both steps do nothing.
void DeleteTreeIn(HKEY ARoot, const std::wstring& APath, REGSAM AView) {
  if (const HKEY key = OpenIn(ARoot, APath, KEY_ALL_ACCESS | AView)) {
    RegDeleteTreeW(key, nullptr);
    RegCloseKey(key);
  }
  RegDeleteKeyExW(ARoot, APath.c_str(), AView, 0);
}

// Creates or opens the key, sets each value with its stored type and bytes, closes the key, then
// recurses into each sub-key. If creation fails, that branch and everything below it is skipped
// without a report.
void WriteTree(HKEY ARoot, const std::wstring& APath, REGSAM AView, const TRegTree& ATree) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(ARoot, APath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | AView, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  for (const TRegValue& v : ATree.Values)
    RegSetValueExW(key, v.Name.c_str(), 0, v.Type, v.Data.data(), static_cast<DWORD>(v.Data.size()));
  RegCloseKey(key);
  for (const auto& [name, sub] : ATree.SubKeys) WriteTree(ARoot, APath + L"\\" + name, AView, sub);
}

// The first value with that name decides the result, and a value of any type other than REG_SZ
// gives "<missing>" just like an absent one.
std::wstring StringValueOf(const TRegTree& ATree, const std::wstring& AName) {
  for (const TRegValue& v : ATree.Values)
    if (v.Name == AName) return v.Type == REG_SZ ? ValueText(v) : L"<missing>";
  return L"<missing>";
}

// Two passes, so that every entry is recorded before anything is deleted. When one watched key
// lies inside another, both snapshots and existence flags then show the state before the test.
TRegistrySandbox::TRegistrySandbox(const std::vector<TWatched>& AWatched) {
  // Taken before the first read, so the other binary cannot change the keys between this save and
  // the later restore.
  HoldRegistryForThisProcess();
  for (const TWatched& w : AWatched) {
    TSaved saved{w, {}, ReadWatched(w), ExistsIn(w.Root, w.Path, w.View)};
    for (const std::wstring& a : Ancestors(w.Path)) saved.AncestorExisted.push_back(ExistsIn(w.Root, a, w.View));
    FSaved.push_back(std::move(saved));
  }
  for (const TSaved& s : FSaved) {
    if (!s.Watched.IsValue) {
      DeleteTreeIn(s.Watched.Root, s.Watched.Path, s.Watched.View);
    } else if (const HKEY key = OpenIn(s.Watched.Root, s.Watched.Path, KEY_ALL_ACCESS | s.Watched.View)) {
      RegDeleteValueW(key, s.Watched.ValueName.c_str());
      RegCloseKey(key);
    }
  }
}

// Restores the entries in construction order. Any key the test left at a watched path is deleted,
// and the snapshot is rewritten only if the key existed before. Ancestors are then checked deepest
// first, because removing "A\B" can leave "A" empty for the next step. For example, watching
// "A\B\C" when only "A" existed removes an empty "A\B" and keeps "A".
TRegistrySandbox::~TRegistrySandbox() {
  for (const TSaved& s : FSaved) {
    const TWatched& w = s.Watched;
    if (!w.IsValue) {
      DeleteTreeIn(w.Root, w.Path, w.View);
      if (s.Tree.Exists) WriteTree(w.Root, w.Path, w.View, s.Tree);
    } else if (const HKEY key = OpenIn(w.Root, w.Path, KEY_ALL_ACCESS | w.View)) {
      if (s.Tree.Values.empty()) {
        RegDeleteValueW(key, w.ValueName.c_str());
      } else {
        // A value's snapshot holds at most one value, so the front one is the value.
        const TRegValue& v = s.Tree.Values.front();
        RegSetValueExW(key, v.Name.c_str(), 0, v.Type, v.Data.data(), static_cast<DWORD>(v.Data.size()));
      }
      RegCloseKey(key);
      // A key that the test's writes created is removed only if nothing else was put into it
      // meanwhile.
      if (!s.KeyExisted && IsEmptyKey(w.Root, w.Path, w.View)) RegDeleteKeyExW(w.Root, w.Path.c_str(), w.View, 0);
    }
    const std::vector<std::wstring> ancestors = Ancestors(w.Path);
    // Counts down from size minus one to zero; the post-decrement test stops before the unsigned
    // index wraps.
    for (std::size_t i = ancestors.size(); i-- > 0;)
      if (!s.AncestorExisted[i] && IsEmptyKey(w.Root, ancestors[i], w.View))
        RegDeleteKeyExW(w.Root, ancestors[i].c_str(), w.View, 0);
  }
}

// One tree per watched entry, in constructor order, read the same way as the saved snapshots. Two
// Capture results are therefore equal exactly when no watched key or value changed.
std::vector<TRegTree> TRegistrySandbox::Capture() const {
  std::vector<TRegTree> state;
  for (const TSaved& s : FSaved) state.push_back(ReadWatched(s.Watched));
  return state;
}

// Paths arrive as UTF-8 and are widened here, and the caller chooses the view instead of relying
// on OwnView.
bool KeyExistsIn(HKEY ARoot, const std::string& APath, REGSAM AView) {
  return ExistsIn(ARoot, Utf8ToWide(APath), AView);
}

// AType and ASize go straight to RegQueryValueExW and no data is read. A missing key or value both
// give false.
bool ValueExistsIn(HKEY ARoot, const std::string& APath, const std::string& AName, REGSAM AView, DWORD* AType,
                   DWORD* ASize) {
  const HKEY key = OpenIn(ARoot, Utf8ToWide(APath), KEY_READ | AView);
  if (!key) return false;
  const bool found =
      RegQueryValueExW(key, Utf8ToWide(AName).c_str(), nullptr, AType, nullptr, ASize) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

// A value of any other type gives false and leaves AData untouched.
bool ReadStringIn(HKEY ARoot, const std::string& APath, const std::string& AName, REGSAM AView, std::string& AData) {
  const HKEY key = OpenIn(ARoot, Utf8ToWide(APath), KEY_READ | AView);
  if (!key) return false;
  TRegValue value;
  const bool found = ReadValue(key, Utf8ToWide(AName), value) && value.Type == REG_SZ;
  RegCloseKey(key);
  if (!found) return false;
  AData = WideToUtf8(ValueText(value));
  return true;
}

// "<missing>" covers an absent key, an absent value and a value that is not REG_SZ.
std::string StringIn(HKEY ARoot, const std::string& APath, const std::string& AName, REGSAM AView) {
  std::string data;
  return ReadStringIn(ARoot, APath, AName, AView, data) ? data : "<missing>";
}

// ASSERT_EQ in a void function records the failure and returns at once, so nothing is written to
// an uncreated key.
void WriteStringIn(HKEY ARoot, const std::string& APath, const std::string& AName, const std::string& AData,
                   REGSAM AView) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(ARoot, Utf8ToWide(APath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | AView, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS)
      << APath;
  const std::wstring data = Utf8ToWide(AData);
  // The size includes the terminator: "ab" is written as 6 bytes, which ValueText strips again
  // when it reads them back.
  RegSetValueExW(key, Utf8ToWide(AName).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                 static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// An existing key is just opened and closed. AVolatile selects REG_OPTION_VOLATILE only when the
// key is newly created.
void CreateKeyIn(HKEY ARoot, const std::string& APath, REGSAM AView, bool AVolatile) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(ARoot, Utf8ToWide(APath).c_str(), 0, nullptr,
                            AVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | AView, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS)
      << APath;
  RegCloseKey(key);
}
