#pragma once
// Renders a JSON tree into lines in the layout of the settings files: one member per
// line, indented by level, arrays on one line unless told otherwise, CR LF line ends.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "NxLib.Json2.h"
#include "uEnumSet.h"

enum class TNxJsonWriterOption : std::uint8_t {
  jwoArraySingleLine,
};
using enum TNxJsonWriterOption;
using TNxJsonWriterOptions = TNxEnumSet<TNxJsonWriterOption>;

class TNxJsonWriter {
 public:
  TNxJsonWriter() = default;

  // Replaces the rendered lines with those of ARootObject. An undefined root (or an empty
  // pointer) renders to nothing; members whose value is undefined are left out.
  void LoadJSON(const INxJsonValue& ARootObject);
  // With ASaveAsUTF8 UTF-8 with a byte-order mark, otherwise the system's ANSI code
  // page; every line ends in CR LF. False when nothing was rendered or on a write
  // failure. An existing file is replaced only by a complete new one.
  bool SaveToFile(const std::string& AFile, bool ASaveAsUTF8) const;
  bool SaveToStream(std::ostream& AStream, bool ASaveAsUTF8) const;
  // The rendered text as UTF-8, every line ending in CR LF.
  std::string SaveToString() const;
  // Only a text made of spaces and TABs is taken; false leaves the unit unchanged.
  bool SetIndentSpace(std::string_view AIndent);
  void Clear() { FLines.clear(); }

  const std::vector<std::string>& Lines() const { return FLines; }
  const std::string& IndentSpace() const { return FIndent; }
  TNxJsonWriterOptions Options() const { return FOptions; }
  void SetOptions(TNxJsonWriterOptions AOptions) { FOptions = AOptions; }

 private:
  std::vector<std::string> FLines;
  std::string FIndent = "\t";
  TNxJsonWriterOptions FOptions{jwoArraySingleLine};

  // The bytes SaveToFile and SaveToStream write.
  std::string Encoded(bool ASaveAsUTF8) const;
};

// AText in double quotes with backspace, TAB, LF, FF, CR, quote and backslash escaped;
// every other character as it is.
std::string JsonQuoted(std::string_view AText);
