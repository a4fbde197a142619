#include <sys/stat.h>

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

bool IsReadOnlyFile(const std::string& AFileName) {
  std::string name = AFileName;
  for (char& c : name)
    if (c == '\\') c = '/';
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

TListPathStyle NativeListPathStyle() { return lpsPosix; }
