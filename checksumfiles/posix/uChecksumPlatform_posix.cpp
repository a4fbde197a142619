/*
 * Gives the POSIX build the local date and time as locale-formatted text, and reports the POSIX
 * list path style.
 */
#include <ctime>

#include "uChecksumPlatform.h"

std::string LocalDateTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  char text[128];
  const std::size_t n = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, n);
}

TListPathStyle NativeListPathStyle() { return lpsPosix; }
