// libFuzzer target for the JSON reader and writer: any input is either rejected with a
// JSON exception or parsed; a parsed document is saved as the settings file would be
// and read back, and both readings must render the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sstream>

#include "NxLib.JsonWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  INxJsonValue first;
  try {
    first = TNxJson::ParseBytes(std::span<const std::uint8_t>(AData, ASize));
  } catch (const EJsonError&) {
    return 0;
  }
  if (!first) std::abort();

  std::ostringstream file;
  const bool saved = TNxJson::SaveToStream(first, file);
  if (saved == first->IsUndefined()) std::abort();
  if (!saved) return 0;

  // Whatever the writer produced, the reader must take back without complaint.
  const std::string bytes = file.str();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const INxJsonValue second = TNxJson::ParseBytes(std::span<const std::uint8_t>(data, bytes.size()));
  const std::string before = TNxJson::SaveToString(first);
  const std::string after = TNxJson::SaveToString(second);
  if (before != after) {
    std::fprintf(stderr, "round trip changed the document:\n--- first\n%s--- second\n%s", before.c_str(),
                 after.c_str());
    std::abort();
  }
  return 0;
}
