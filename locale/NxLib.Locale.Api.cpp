/*
 * Keeps the locale API in a function-local shared pointer, filled with the system's on first use;
 * replacing it reloads the translation manager.
 */
#include "NxLib.Locale.Api.h"

#include "NxLib.Locale.h"

namespace {
std::shared_ptr<const TNxLocaleApi>& CurrentApi() {
  static std::shared_ptr<const TNxLocaleApi> api;
  return api;
}
}  // namespace

const TNxLocaleApi& LocaleApi() {
  auto& api = CurrentApi();
  if (!api) api = SystemLocaleApi();
  return *api;
}

void SetLocaleApi(std::shared_ptr<const TNxLocaleApi> AApi) {
  CurrentApi() = std::move(AApi);
  TLocaleManager::Reload();
}
