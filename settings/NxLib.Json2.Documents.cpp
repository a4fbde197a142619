// TNxJson: new nodes, and whole documents parsed or saved in one call.

#include <ostream>

#include "NxLib.Json2.h"
#include "NxLib.JsonParser.h"
#include "NxLib.JsonWriter.h"
#include "NxLib.SafeFile.h"

// Only TNxJson, as a friend, can make the private TKey, so every node is created here inside a
// shared pointer, which shared_from_this in the path and lookup methods relies on.
INxJsonValue TNxJson::NewValue() { return std::make_shared<TNxJsonValue>(TNxJsonValue::TKey{}); }

INxJsonValue TNxJson::NewValue(bool AValue) {
  INxJsonValue v = NewValue();
  v->SetBoolean(AValue);
  return v;
}

INxJsonValue TNxJson::NewNumber(TNxJsonNumber AValue) {
  INxJsonValue v = NewValue();
  v->SetNumber(AValue);
  return v;
}

INxJsonValue TNxJson::NewValue(std::string_view AValue) {
  INxJsonValue v = NewValue();
  v->SetString(AValue);
  return v;
}

// Each call builds its own parser, so separate parses share no state.
INxJsonValue TNxJson::Parse(std::string_view AText) { return TNxJsonParser(AText).Parse(); }

INxJsonValue TNxJson::ParseBytes(std::span<const std::uint8_t> ABytes) { return TNxJsonParser(ABytes).Parse(); }

INxJsonValue TNxJson::Parse(std::istream* AStream) { return TNxJsonParser(AStream).Parse(); }

INxJsonValue TNxJson::ParseFromFile(const std::string& AFileName) {
  TNxBytes bytes;
  // A file that cannot be read yields an undefined value instead of an exception; a file that
  // reads but is malformed still throws, since its bytes go through ParseBytes and its encoding
  // detection.
  if (!ReadFileContents(AFileName, bytes)) return NewValue();
  return ParseBytes(bytes);
}

bool TNxJson::SaveToFile(const INxJsonValue& AValue, const std::string& AFileName) {
  TNxJsonWriter writer;
  writer.LoadJSON(AValue);
  return writer.SaveToFile(AFileName, true);
}

bool TNxJson::SaveToStream(const INxJsonValue& AValue, std::ostream& AStream) {
  TNxJsonWriter writer;
  writer.LoadJSON(AValue);
  return writer.SaveToStream(AStream, true);
}

std::string TNxJson::SaveToString(const INxJsonValue& AValue) {
  TNxJsonWriter writer;
  writer.LoadJSON(AValue);
  return writer.SaveToString();
}
