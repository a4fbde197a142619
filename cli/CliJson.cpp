/*
 * Builds one-line JSON objects as text: each member is appended to a string as a comma-separated
 * key:value pair, with strings escaped by Quoted and nested objects embedded through their Text. A
 * name that is not valid UTF-8 is added twice, once with U+FFFD for each stray byte and once as
 * Base64 of its raw bytes. RecordJson turns a hash record into such an object, with its name,
 * known size and digests.
 */
#include "CliJson.h"

#include <cstdio>

#include "NxLib.BaseConverter.h"
#include "NxLib.Unicode.h"

namespace {

// The length of the well-formed UTF-8 character at AText[AAt], 0 when there is none.
std::size_t CharacterLength(std::string_view AText, std::size_t AAt) {
  const auto lead = static_cast<unsigned char>(AText[AAt]);
  // The lead byte gives the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4; a
  // continuation byte such as 0x80, or 0xF8 and above, gives 0.
  const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  // A sequence cut off by the end of the text counts as no character.
  if (length == 0 || AAt + length > AText.size()) return 0;
  return IsWellFormedUtf8(AText.substr(AAt, length)) ? length : 0;
}

// AName with U+FFFD for each byte that belongs to no character.
std::string Displayable(std::string_view AName) {
  std::string text;
  for (std::size_t i = 0; i < AName.size();) {
    const std::size_t length = CharacterLength(AName, i);
    if (length == 0) {
      // One replacement per byte, then the scan goes on at the next byte: a lone 0xE2 followed by
      // two continuation bytes becomes three U+FFFD.
      text += "\xEF\xBF\xBD";
      ++i;
    } else {
      text.append(AName.substr(i, length));
      i += length;
    }
  }
  return text;
}

std::string Quoted(std::string_view AText) {
  std::string out = "\"";
  for (const char c : AText) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out += '"';
}

}  // namespace

void TCliJsonObject::Key(std::string_view AKey) {
  // A comma goes before every member but the first.
  if (!FMembers.empty()) FMembers += ',';
  (FMembers += Quoted(AKey)) += ':';
}

TCliJsonObject& TCliJsonObject::Add(std::string_view AKey, std::string_view AText) {
  Key(AKey);
  FMembers += Quoted(AText);
  return *this;
}

TCliJsonObject& TCliJsonObject::Add(std::string_view AKey, std::int64_t ANumber) {
  Key(AKey);
  FMembers += std::to_string(ANumber);
  return *this;
}

TCliJsonObject& TCliJsonObject::Add(std::string_view AKey, const TCliJsonObject& AObject) {
  Key(AKey);
  FMembers += AObject.Text();
  return *this;
}

TCliJsonObject& TCliJsonObject::AddName(std::string_view AKey, const std::string& AName) {
  if (IsWellFormedUtf8(AName)) return Add(AKey, AName);
  Add(AKey, Displayable(AName));
  return Add(std::string(AKey) + "_base64", Base64Encode(TNxBytes(AName.begin(), AName.end())));
}

void TCliJsonObject::Print() const {
  const std::string text = Text();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

TCliJsonObject RecordJson(const TNxFileHashInfo& AInfo, TNxDigestOutputType AType) {
  TCliJsonObject object;
  object.AddName("name", AInfo.FileCaption());
  // A negative size means unknown and is left out.
  if (AInfo.FileSize() >= 0) object.Add("size", AInfo.FileSize());
  TCliJsonObject digests;
  bool any = false;
  if (AInfo.Digests())
    for (const INxDigest& digest : *AInfo.Digests()) {
      digests.Add(HashKey(digest->Algorithm()), digest->AsString(AType));
      any = true;
    }
  // The "digests" member appears only when there is at least one digest, never as an empty object.
  if (any) object.Add("digests", digests);
  return object;
}
