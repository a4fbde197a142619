#include "uUniversalName.h"

#include <windows.h>

#include <winnetwk.h>

#include <vector>

#include "uWideText.h"

std::string UniversalPathName(const std::string& APath) {
  // Only a drive letter can be a mapping; asking for other names costs a trip to the
  // network provider for nothing.
  if (APath.size() < 3 || APath[1] != ':' || (APath[2] != '\\' && APath[2] != '/')) return APath;
  const std::wstring name = Utf8ToWide(APath);
  DWORD size = 1024;
  std::vector<BYTE> buffer(size);
  DWORD result = WNetGetUniversalNameW(name.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size);
  if (result == ERROR_MORE_DATA) {
    buffer.resize(size);
    result = WNetGetUniversalNameW(name.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size);
  }
  if (result != NO_ERROR) return APath;
  const auto* info = reinterpret_cast<const UNIVERSAL_NAME_INFOW*>(buffer.data());
  return info->lpUniversalName ? WideToUtf8(info->lpUniversalName) : APath;
}
