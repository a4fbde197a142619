#pragma once
// A registry key object: one root, at most one open key, an access mask (with its
// WOW64 view bits) that every open and delete of the object uses. Paths are UTF-8 and
// always taken from the root; a delete removes a key with everything below it.

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>

// The system error of a registry call that had to succeed.
class ERegistryError : public std::runtime_error {
 public:
  explicit ERegistryError(long ACode);
  long ErrorCode() const { return FErrorCode; }

 private:
  long FErrorCode;
};

class TNxRegistry {
 public:
  explicit TNxRegistry(HKEY ARootKey = HKEY_CURRENT_USER, REGSAM AAccess = KEY_ALL_ACCESS);
  ~TNxRegistry();
  TNxRegistry(const TNxRegistry&) = delete;
  TNxRegistry& operator=(const TNxRegistry&) = delete;

  HKEY RootKey() const { return FRootKey; }
  // Changing the root or the access closes the open key.
  void SetRootKey(HKEY ARootKey);
  REGSAM Access() const { return FAccess; }
  void SetAccess(REGSAM AAccess);
  // KEY_WOW64_32KEY, KEY_WOW64_64KEY or 0 (the process's own view).
  REGSAM View() const { return FAccess & (KEY_WOW64_32KEY | KEY_WOW64_64KEY); }

  // Closes the open key first; on failure no key is open and LastError() tells why.
  bool OpenKey(const std::string& AKey, bool ACanCreate);
  // Opens with KEY_READ in this object's view, whatever its access.
  bool OpenKeyReadOnly(const std::string& AKey);
  void CloseKey();
  HKEY CurrentKey() const { return FCurrentKey; }
  const std::string& CurrentPath() const { return FCurrentPath; }
  long LastError() const { return FLastError; }

  bool KeyExists(const std::string& AKey);
  // Creates the key (and the missing keys above it) without changing the open key.
  bool CreateKey(const std::string& AKey);
  // Removes the key and all its subkeys; false when it did not exist or stayed.
  bool DeleteKey(const std::string& AKey);

  // Value operations act on the open key; "" names the default value.
  bool ValueExists(const std::string& AName) const;
  // REG_SZ and REG_EXPAND_SZ values (unexpanded); false for missing or other types.
  bool ReadString(const std::string& AName, std::string& AValue) const;
  // The text, or "" when the value is missing or no string.
  std::string ReadString(const std::string& AName) const;
  bool WriteString(const std::string& AName, const std::string& AValue);
  // A value that carries only its type, such as the REG_NONE entries of OpenWithProgIds.
  bool WriteEmptyValue(const std::string& AName, DWORD AType = REG_NONE);
  bool DeleteValue(const std::string& AName);
  bool HasSubKeys() const;
  // The default value counts once it has been set.
  bool HasValues() const;

 private:
  bool Check(long AResult);
  HKEY FRootKey;
  REGSAM FAccess;
  HKEY FCurrentKey = nullptr;
  std::string FCurrentPath;
  long FLastError = ERROR_SUCCESS;
};
