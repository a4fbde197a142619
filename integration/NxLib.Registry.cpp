/*
 * Wraps the Win32 registry calls in TNxRegistry. An object holds a root, an access mask whose
 * WOW64 bits select the view, and at most one open key with its UTF-8 path. Key operations (open,
 * create, exists, delete) take their paths from the root. Value operations act on the key that the
 * last OpenKey or OpenKeyReadOnly left open, so a caller opens a key first and then reads or
 * writes its values. Every open closes the previous key, and the changing calls pass their result
 * through Check, so LastError holds the latest of those results.
 */
#include "NxLib.Registry.h"

#include <vector>

#include "uWideText.h"

namespace {

// Builds the text of ERegistryError from the system's message for the code, with the line break
// and spaces at its end removed. A code of 5 gives "System error 5: " followed by the message; a
// code with no message gives only "System error 5".
std::string SystemErrorText(long ACode) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, static_cast<DWORD>(ACode), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = n && text ? std::wstring(text, n) : std::wstring();
  // Once allocated, the buffer belongs to the caller, so it is freed whether or not a length came
  // back.
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
    message.pop_back();
  return "System error " + std::to_string(ACode) + (message.empty() ? "" : ": " + WideToUtf8(message));
}

// Subkeys go first, the last index first, so the enumeration stays valid while
// entries disappear; every open names the view, which a relative open does not inherit.
long DeleteTree(HKEY AParent, const std::wstring& AName, REGSAM AView) {
  HKEY key = nullptr;
  // Enumeration and query rights are enough here, because the key itself is deleted through
  // AParent after this handle is closed.
  long result = RegOpenKeyExW(AParent, AName.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | AView, &key);
  // A missing key, or one that cannot be opened, ends here with the open's error, and DeleteKey
  // reports that error unchanged.
  if (result != ERROR_SUCCESS) return result;
  DWORD count = 0;
  DWORD longest = 0;
  // The subkey count and the longest name length (without terminator) size the name buffer once. A
  // failed query leaves both at 0, so the loop does nothing.
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  std::vector<wchar_t> name(longest + 1);
  // Counting i-- > 0 visits count-1 down to 0. An empty key skips the loop without the unsigned
  // wraparound that a test like i >= 0 would cause.
  for (DWORD i = count; i-- > 0;) {
    // The length is both input and output, so it is reset to the buffer size before each call;
    // otherwise it would still hold the previous name's length.
    DWORD length = static_cast<DWORD>(name.size());
    // Failures inside the recursion are ignored. Whether the subtree really went shows in the
    // final RegDeleteKeyExW, which fails on a key that still has subkeys.
    if (RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
      DeleteTree(key, std::wstring(name.data(), length), AView);
  }
  RegCloseKey(key);
  return RegDeleteKeyExW(AParent, AName.c_str(), AView, 0);
}

}  // namespace

ERegistryError::ERegistryError(long ACode) : std::runtime_error(SystemErrorText(ACode)), FErrorCode(ACode) {}

TNxRegistry::TNxRegistry(HKEY ARootKey, REGSAM AAccess) : FRootKey(ARootKey), FAccess(AAccess) {}

// Closing in the destructor keeps the handle from outliving the object; copying is deleted, so
// exactly one object owns it.
TNxRegistry::~TNxRegistry() { CloseKey(); }

void TNxRegistry::SetRootKey(HKEY ARootKey) {
  // The open handle belongs to the old root, so it is closed instead of being kept under a root it
  // was not opened from.
  CloseKey();
  FRootKey = ARootKey;
}

void TNxRegistry::SetAccess(REGSAM AAccess) {
  // A handle keeps the rights and view it was opened with, so the new mask only takes effect at
  // the next open.
  CloseKey();
  FAccess = AAccess;
}

// Stores every result, success included, so LastError describes the latest checked call and not an
// older failure.
bool TNxRegistry::Check(long AResult) {
  FLastError = AResult;
  return AResult == ERROR_SUCCESS;
}

bool TNxRegistry::OpenKey(const std::string& AKey, bool ACanCreate) {
  CloseKey();
  const std::wstring key = Utf8ToWide(AKey);
  HKEY opened = nullptr;
  // With ACanCreate, RegCreateKeyExW opens an existing key or creates it along with any missing
  // parents. FAccess carries the view bits, so both branches land in the same view.
  const long result = ACanCreate ? RegCreateKeyExW(FRootKey, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                   FAccess, nullptr, &opened, nullptr)
                                 : RegOpenKeyExW(FRootKey, key.c_str(), 0, FAccess, &opened);
  // On failure FCurrentKey is still null from the CloseKey above, so the value operations refuse
  // to act until a later open succeeds.
  if (!Check(result)) return false;
  FCurrentKey = opened;
  FCurrentPath = AKey;
  return true;
}

bool TNxRegistry::OpenKeyReadOnly(const std::string& AKey) {
  CloseKey();
  HKEY opened = nullptr;
  // Combines KEY_READ with only the view bits of FAccess, so an object created with KEY_ALL_ACCESS
  // can still read keys it may not write.
  if (!Check(RegOpenKeyExW(FRootKey, Utf8ToWide(AKey).c_str(), 0, KEY_READ | View(), &opened))) return false;
  FCurrentKey = opened;
  FCurrentPath = AKey;
  return true;
}

void TNxRegistry::CloseKey() {
  // No flush: the system writes the hive when it sees fit, and a flush per key would
  // only slow registration down.
  if (FCurrentKey) RegCloseKey(FCurrentKey);
  FCurrentKey = nullptr;
  FCurrentPath.clear();
}

bool TNxRegistry::KeyExists(const std::string& AKey) {
  // Uses neither the open key nor Check, so both the open key and LastError stay as they were.
  HKEY opened = nullptr;
  const long result = RegOpenKeyExW(FRootKey, Utf8ToWide(AKey).c_str(), 0, KEY_QUERY_VALUE | View(), &opened);
  if (result == ERROR_SUCCESS) {
    RegCloseKey(opened);
    return true;
  }
  // A key we may not read still exists.
  return result == ERROR_ACCESS_DENIED;
}

// Also returns true for a key that already existed, because RegCreateKeyExW then just opens it.
bool TNxRegistry::CreateKey(const std::string& AKey) {
  HKEY created = nullptr;
  if (!Check(RegCreateKeyExW(FRootKey, Utf8ToWide(AKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, FAccess,
                             nullptr, &created, nullptr)))
    return false;
  RegCloseKey(created);
  return true;
}

bool TNxRegistry::DeleteKey(const std::string& AKey) {
  // An empty path would name the root itself, so it is refused with ERROR_INVALID_PARAMETER before
  // anything is deleted.
  if (AKey.empty()) return Check(ERROR_INVALID_PARAMETER);
  // Only the view bits of FAccess reach the walk, which opens keys with its own narrower rights.
  return Check(DeleteTree(FRootKey, Utf8ToWide(AKey), View()));
}

bool TNxRegistry::ValueExists(const std::string& AName) const {
  if (!FCurrentKey) return false;
  return RegQueryValueExW(FCurrentKey, Utf8ToWide(AName).c_str(), nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

bool TNxRegistry::ReadString(const std::string& AName, std::string& AValue) const {
  if (!FCurrentKey) return false;
  const std::wstring name = Utf8ToWide(AName);
  DWORD type = 0;
  DWORD size = 0;
  // The first call passes no buffer and returns the type and the size in bytes; a value of any
  // other type gives false before its data is read.
  if (RegQueryValueExW(FCurrentKey, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // The data may lack its terminator, and may change between the two calls.
  std::vector<wchar_t> buffer;
  long result;
  do {
    // One extra wchar_t of zeros guarantees a terminator. A 6-byte value gets 4 characters (8
    // bytes). If the value grew in the meantime, ERROR_MORE_DATA puts the new size in size and the
    // loop runs again.
    buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    result = RegQueryValueExW(FCurrentKey, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                              &size);
  } while (result == ERROR_MORE_DATA);
  // The type is checked again, because the value may have been replaced by one of another type
  // between the two calls.
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // Drops every trailing zero, whether there are none, one or several: 8 bytes holding "ab" and
  // two zeros give a length of 2.
  std::size_t length = size / sizeof(wchar_t);
  while (length > 0 && buffer[length - 1] == L'\0') --length;
  AValue = WideToUtf8(std::wstring_view(buffer.data(), length));
  return true;
}

std::string TNxRegistry::ReadString(const std::string& AName) const {
  std::string value;
  return ReadString(AName, value) ? value : std::string();
}

bool TNxRegistry::WriteString(const std::string& AName, const std::string& AValue) {
  if (!FCurrentKey) return Check(ERROR_INVALID_HANDLE);
  const std::wstring value = Utf8ToWide(AValue);
  // The byte count includes the terminating zero, so "ab" is written as 6 bytes.
  return Check(RegSetValueExW(FCurrentKey, Utf8ToWide(AName).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

bool TNxRegistry::WriteEmptyValue(const std::string& AName, DWORD AType) {
  if (!FCurrentKey) return Check(ERROR_INVALID_HANDLE);
  // Null data with a size of 0 stores a value that carries only its type.
  return Check(RegSetValueExW(FCurrentKey, Utf8ToWide(AName).c_str(), 0, AType, nullptr, 0));
}

bool TNxRegistry::DeleteValue(const std::string& AName) {
  // Without an open key the handle error is recorded, so LastError explains why the call returned
  // false.
  if (!FCurrentKey) return Check(ERROR_INVALID_HANDLE);
  return Check(RegDeleteValueW(FCurrentKey, Utf8ToWide(AName).c_str()));
}

// Gives false when no key is open or the query fails, so a key that cannot be queried reads as
// having no subkeys.
bool TNxRegistry::HasSubKeys() const {
  DWORD subKeys = 0;
  return FCurrentKey &&
         RegQueryInfoKeyW(FCurrentKey, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         subKeys > 0;
}

bool TNxRegistry::HasValues() const {
  DWORD values = 0;
  return FCurrentKey &&
         RegQueryInfoKeyW(FCurrentKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                          nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         values > 0;
}
