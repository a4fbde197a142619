#pragma once
// The product's name, version and web address as the files it writes show them. One
// place, so that a new address or release changes every list header at once.

#include <string_view>

inline constexpr std::string_view ProductName = "Quorvex";
inline constexpr std::string_view ProductVersion = "2.8.2";
inline constexpr std::string_view ProductWebAddress = "https://quorvex.example/";
// Where users report problems and ask for help.
inline constexpr std::string_view ProductSupportAddress = "https://quorvex.example/support/";
