// libFuzzer target for the ".lngdef" loader with many elements: the input is a recipe that
// expands to up to 32,768 elements (and as many references to them from a ".lng" file),
// with repeated numbers, repeated names in other letter cases and quoted names. Every
// name must find the element it belongs to and every reference must resolve to it. The
// expansion is bounded so that one input stays a few seconds under the sanitizers; how
// fast a file at the size cap loads is the language-file benchmark's to measure.
//
// Recipe: bytes 0-2 the element count, bytes 3-4 after how many elements the numbers
// repeat, bytes 5-6 after how many the names repeat, the rest the lines every element
// carries (its texts with their conditions).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Locale.Translation.h"
#include "NxLib.Unicode.h"

namespace {

constexpr std::size_t MaxElements = 1u << 15;
// An eighth of what a language file may hold.
constexpr std::size_t MaxExpandedBytes = static_cast<std::size_t>(LanguageFileMaxSize) / 8;

std::size_t Number(const std::uint8_t* AData, std::size_t ABytes) {
  std::size_t value = 0;
  for (std::size_t i = 0; i < ABytes; ++i) value |= static_cast<std::size_t>(AData[i]) << (8 * i);
  return value;
}

// Element i's name as written: "n<k>", in upper case for odd i, quoted for every third.
std::string WrittenName(std::size_t AIndex, std::size_t ANamePeriod) {
  std::string name = (AIndex % 2 ? "N" : "n") + std::to_string(AIndex % ANamePeriod);
  return AIndex % 3 == 0 ? "\"" + name + "\"" : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < 7) return 0;
  std::size_t count = Number(AData, 3) % (MaxElements + 1);
  const std::size_t idPeriod = Number(AData + 3, 2) % MaxElements + 1;
  const std::size_t namePeriod = Number(AData + 5, 2) % MaxElements + 1;
  // The texts every element carries; an '@' would start another element, which the
  // expected answers below do not foresee.
  std::string body = DecodeText(std::span<const std::uint8_t>(AData + 7, ASize - 7), teUTF8);
  std::replace(body.begin(), body.end(), '@', '#');
  if (!body.empty() && body.back() != '\n') body += '\n';
  count = std::min(count, MaxExpandedBytes / (body.size() + 40));

  std::string lngdef, lng;
  lngdef.reserve(count * (body.size() + 40));
  for (std::size_t i = 0; i < count; ++i) {
    lngdef += "@string id=" + std::to_string(i % idPeriod + 1) + " name=" + WrittenName(i, namePeriod) + "\n";
    lngdef += body;
    lng += std::to_string(i + 1) + "=\\(" + WrittenName(i + 1, namePeriod) + ",%0)\n";
  }
  const auto defLines = SplitTextLines(lngdef);
  const auto lngLines = SplitTextLines(lng);
  const TNlsLocalizedTextElements elements = ParseLngDefElements(defLines);
  TNlsLocalizedStrings strings = ParseLngStrings(lngLines);
  ResolveTextElementNames(strings, elements);

  // Of equal numbers the first element stays: elements 0 to kept - 1, element i with the
  // number i + 1. A name's number is then the lowest of the kept elements that bear it.
  const std::size_t kept = std::min(count, idPeriod);
  Require(elements.Count() == kept, "elements kept");
  const auto expected = [&](std::size_t AName) -> std::int32_t {
    return AName < kept ? static_cast<std::int32_t>(AName + 1) : 0;
  };
  for (std::size_t k = 0; k < std::min(namePeriod, count); ++k) {
    Require(elements.FindByName("N" + std::to_string(k)) == expected(k), "name found in upper case");
    Require(elements.FindByName("\"n" + std::to_string(k) + "\"") == expected(k), "quoted name found");
  }
  for (const auto& item : strings.Items()) {
    const std::size_t name = static_cast<std::size_t>(item.ID) % namePeriod;
    const std::int32_t id = expected(name);
    // A reference names its element's number once resolved, and stays as written otherwise.
    const std::string target = id != 0 ? std::to_string(id) : WrittenName(static_cast<std::size_t>(item.ID), namePeriod);
    const std::string resolved = LngReferenceOpen + target + ",%0" + LngReferenceClose;
    Require(item.FItem == resolved, "reference resolved");
  }
  return 0;
}
