#pragma once
// The product's name, version and web address as the files it writes show them. One
// place, so that a new address or release changes every list header, window and file at
// once: the version's other forms are derived from ProductVersion.

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::string_view ProductName = "Quorvex";
inline constexpr std::string_view ProductVersion = "2.8.2";

// The four-part form ("2.8.2.0"): the program's file version, and the version the
// settings file records.
inline constexpr std::array<char, ProductVersion.size() + 3> ProductFileVersionChars = [] {
  std::array<char, ProductVersion.size() + 3> chars{};
  std::size_t i = 0;
  for (const char c : ProductVersion) chars[i++] = c;
  chars[i++] = '.';
  chars[i] = '0';
  return chars;
}();
inline constexpr std::string_view ProductFileVersion{ProductFileVersionChars.data(), ProductFileVersionChars.size() - 1};
inline constexpr std::string_view ProductWebAddress = "https://quorvex.example/";
// Where users report problems and ask for help.
inline constexpr std::string_view ProductSupportAddress = "https://quorvex.example/support/";
