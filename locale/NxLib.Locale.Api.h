#pragma once
// The national-language questions the translation manager asks of the system. Windows
// answers from its locale API; elsewhere, and in tests, a fixed table answers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NxLib.Locale.Info.h"

class TNxLocaleApi {
 public:
  virtual ~TNxLocaleApi() = default;
  // Empty when the identifier names no locale.
  virtual std::string LcidToLocaleName(std::uint32_t ALcid) const = 0;
  // 0 when the name is unknown.
  virtual std::uint32_t LocaleNameToLcid(const std::string& AName) const = 0;
  // Every locale the system supports, in the system's order.
  virtual std::vector<TLocaleInfo> InstalledLocales() const = 0;
  // 16-bit language identifiers of the interface languages.
  virtual std::uint16_t UserDefaultUILanguage() const = 0;
  virtual std::uint16_t SystemDefaultUILanguage() const = 0;
  virtual std::uint32_t UserDefaultLcid() const = 0;
  virtual std::uint32_t SystemDefaultLcid() const = 0;
  // The keyboard's name for a virtual key; empty when it has none.
  virtual std::string KeyName(unsigned AKey) const = 0;
};

// The API in use: the system's unless replaced.
const TNxLocaleApi& LocaleApi();
// Replaces the API (tests); null restores the system's. Main thread only.
void SetLocaleApi(std::shared_ptr<const TNxLocaleApi> AApi);

// The system's own answers (win32/ or posix/).
std::shared_ptr<const TNxLocaleApi> SystemLocaleApi();
