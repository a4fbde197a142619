#include "NxLib.Locale.TableApi.h"

// POSIX locales name no Windows identifiers; the table serves instead.
std::shared_ptr<const TNxLocaleApi> SystemLocaleApi() { return std::make_shared<TNxTableLocaleApi>(); }
