#pragma once
// File names are UTF-8 inside the program; std::filesystem takes them as char8_t so that
// Windows opens them as Unicode rather than in the ANSI code page.

#include <filesystem>
#include <string>

inline std::filesystem::path Utf8Path(const std::string& AName) {
  return std::filesystem::path(std::u8string(AName.begin(), AName.end()));
}

inline std::string Utf8Name(const std::filesystem::path& APath) {
  const auto u8 = APath.u8string();
  return std::string(u8.begin(), u8.end());
}

inline bool LanguageFileExists(const std::string& AName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Utf8Path(AName), ec);
}
