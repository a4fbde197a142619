/*
 * Provides the locale API through Win32 national-language calls: conversion between locale names
 * and identifiers, the default UI languages and identifiers, key names from the keyboard layout,
 * and the list of supported locales. The list is built by EnumSystemLocalesW, whose callback
 * appends to a thread-local vector that InstalledLocales points at only for the duration of the
 * call. SystemLocaleApi returns a new instance each time.
 */
#include <windows.h>

#include <cwchar>

#include "NxLib.Locale.Api.h"
#include "uWideText.h"

namespace {

std::string LocaleText(LCID ALcid, LCTYPE AType) {
  wchar_t buf[LOCALE_NAME_MAX_LENGTH] = {};
  // When the value does not fit in LOCALE_NAME_MAX_LENGTH wide characters, or the type is unknown,
  // the call returns 0 and the text is empty.
  if (GetLocaleInfoW(ALcid, AType, buf, LOCALE_NAME_MAX_LENGTH) <= 0) return {};
  return WideToUtf8(buf);
}

std::string NameOfLcid(LCID ALcid) {
  wchar_t buf[LOCALE_NAME_MAX_LENGTH] = {};
  // Empty when the identifier has no locale name.
  if (LCIDToLocaleName(ALcid, buf, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return {};
  return WideToUtf8(buf);
}

// EnumSystemLocalesW has no context parameter; the list being filled is this thread's.
thread_local std::vector<TLocaleInfo>* EnumTarget = nullptr;

BOOL CALLBACK AddLocale(LPWSTR ALocaleText) {
  // The text is eight hexadecimal digits; the identifier is in the last four.
  const std::size_t len = std::wcslen(ALocaleText);
  // Shorter texts are skipped; returning TRUE keeps the enumeration going rather than ending it.
  if (len < 8) return TRUE;
  // Example: "00000407" gives "0407", parsed as hexadecimal 0x407, which is 1031.
  const LCID lcid = std::wcstoul(std::wstring(ALocaleText + 4, 4).c_str(), nullptr, 16);
  // Text that does not parse as hex gives 0 and is skipped.
  if (lcid == 0) return TRUE;
  EnumTarget->emplace_back(lcid, NameOfLcid(lcid), LocaleText(lcid, LOCALE_SISO639LANGNAME),
                           LocaleText(lcid, LOCALE_SISO639LANGNAME2), LocaleText(lcid, LOCALE_SISO3166CTRYNAME),
                           LocaleText(lcid, LOCALE_SISO3166CTRYNAME2));
  return TRUE;
}

class TNxWin32LocaleApi final : public TNxLocaleApi {
 public:
  std::string LcidToLocaleName(std::uint32_t ALcid) const override { return NameOfLcid(ALcid); }
  std::uint32_t LocaleNameToLcid(const std::string& AName) const override {
    // Returns 0 for an empty name without asking the system; the system also returns 0 for names
    // it does not know, which LocaleStringToLCID takes as unknown.
    if (AName.empty()) return 0;
    return LocaleNameToLCID(Utf8ToWide(AName).c_str(), 0);
  }
  std::vector<TLocaleInfo> InstalledLocales() const override {
    std::vector<TLocaleInfo> list;
    // Points the callback at this call's local list; it is reset afterwards so that no pointer to
    // the destroyed vector remains.
    EnumTarget = &list;
    // LCID_SUPPORTED asks for every supported locale, not only the installed ones.
    EnumSystemLocalesW(AddLocale, LCID_SUPPORTED);
    EnumTarget = nullptr;
    return list;
  }
  std::uint16_t UserDefaultUILanguage() const override { return GetUserDefaultUILanguage(); }
  std::uint16_t SystemDefaultUILanguage() const override { return GetSystemDefaultUILanguage(); }
  std::uint32_t UserDefaultLcid() const override { return GetUserDefaultLCID(); }
  std::uint32_t SystemDefaultLcid() const override { return GetSystemDefaultLCID(); }
  std::string KeyName(unsigned AKey) const override {
    // A code with no scan code in the current layout has no key name, so the result is empty.
    const UINT scan = MapVirtualKeyW(AKey, MAPVK_VK_TO_VSC);
    if (scan == 0) return {};
    wchar_t buf[64] = {};
    // GetKeyNameTextW expects the scan code in bits 16 to 23 of its parameter, hence the shift.
    if (GetKeyNameTextW(static_cast<LONG>(scan << 16), buf, 64) <= 0) return {};
    return WideToUtf8(buf);
  }
};

}  // namespace

std::shared_ptr<const TNxLocaleApi> SystemLocaleApi() { return std::make_shared<TNxWin32LocaleApi>(); }
