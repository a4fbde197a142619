#pragma once
// Locale answers from a fixed table of common locales: the system API where there is no
// Windows locale API, and a controllable one for tests (the interface languages are
// whatever the test sets).

#include <cstdint>
#include <vector>

#include "NxLib.Locale.Api.h"

class TNxTableLocaleApi final : public TNxLocaleApi {
 public:
  // Every default is "en-US" (1033).
  TNxTableLocaleApi();

  void SetUILanguages(std::uint16_t AUser, std::uint16_t ASystem) {
    FUserUILanguage = AUser;
    FSystemUILanguage = ASystem;
  }

  std::string LcidToLocaleName(std::uint32_t ALcid) const override;
  std::uint32_t LocaleNameToLcid(const std::string& AName) const override;
  std::vector<TLocaleInfo> InstalledLocales() const override { return FLocales; }
  std::uint16_t UserDefaultUILanguage() const override { return FUserUILanguage; }
  std::uint16_t SystemDefaultUILanguage() const override { return FSystemUILanguage; }
  std::uint32_t UserDefaultLcid() const override { return FUserUILanguage; }
  std::uint32_t SystemDefaultLcid() const override { return FSystemUILanguage; }
  std::string KeyName(unsigned AKey) const override;

 private:
  std::vector<TLocaleInfo> FLocales;
  std::uint16_t FUserUILanguage = 1033;
  std::uint16_t FSystemUILanguage = 1033;
};
