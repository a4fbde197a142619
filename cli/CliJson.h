#pragma once
// --json: one JSON object per line on standard output. A name that is not valid UTF-8
// is written twice, reversibly: "name" with U+FFFD for each byte that belongs to no
// character (for people), "name_base64" with the name's exact bytes (RFC 4648 Base64).

#include <cstdint>
#include <string>
#include <string_view>

#include "uFileHashInfo.h"

class TCliJsonObject {
 public:
  // AText is UTF-8; every control character is escaped.
  TCliJsonObject& Add(std::string_view AKey, std::string_view AText);
  TCliJsonObject& Add(std::string_view AKey, const char* AText) { return Add(AKey, std::string_view(AText)); }
  TCliJsonObject& Add(std::string_view AKey, std::int64_t ANumber);
  TCliJsonObject& Add(std::string_view AKey, const TCliJsonObject& AObject);
  // AKey, and AKey + "_base64" when AName is not valid UTF-8.
  TCliJsonObject& AddName(std::string_view AKey, const std::string& AName);
  std::string Text() const { return '{' + FMembers + '}'; }
  // The object and a line break on standard output.
  void Print() const;

 private:
  std::string FMembers;
  void Key(std::string_view AKey);
};

// A file's object: "name", "size" when known, and "digests" with each digest it has, by
// algorithm key ("sha256"), in AType.
TCliJsonObject RecordJson(const TNxFileHashInfo& AInfo, TNxDigestOutputType AType);
