#pragma once
// A scratch folder for a test, removed with everything in it afterwards. Names are
// UTF-8, as everywhere inside the program. PatternBytes comes along for the files' data.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PatternBytes.h"

class TTempFiles {
 public:
  TTempFiles() {
    std::random_device rd;
    FRoot = std::filesystem::temp_directory_path() / ("qv-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(FRoot);
  }
  ~TTempFiles() {
    std::error_code ec;
    std::filesystem::remove_all(FRoot, ec);
  }
  TTempFiles(const TTempFiles&) = delete;
  TTempFiles& operator=(const TTempFiles&) = delete;

  static std::string Utf8(const std::filesystem::path& APath) {
    const auto u8 = APath.u8string();
    return std::string(u8.begin(), u8.end());
  }
  static std::filesystem::path FromUtf8(const std::string& AName) {
    return std::filesystem::path(std::u8string(AName.begin(), AName.end()));
  }

  std::string Root() const { return Utf8(FRoot); }
  // Writes the bytes and returns the full name.
  std::string Write(const std::string& AName, const std::vector<std::uint8_t>& AData) const {
    const auto path = FRoot / FromUtf8(AName);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(AData.data()), static_cast<std::streamsize>(AData.size()));
    return Utf8(path);
  }
  std::string Write(const std::string& AName, const std::string& AText) const {
    return Write(AName, std::vector<std::uint8_t>(AText.begin(), AText.end()));
  }
  std::string Path(const std::string& AName) const { return Utf8(FRoot / FromUtf8(AName)); }

 private:
  std::filesystem::path FRoot;
};
