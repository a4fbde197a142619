/*
 * Renders a JSON tree into text lines and saves them. LoadJSON clears the lines and runs a
 * TRenderer over the root. The renderer appends text to the last line and pushes a new indented
 * line at each break, and the lines stay with the writer until the next LoadJSON or Clear.
 * SaveToString joins them with CR LF, and Encoded adds the byte-order mark or converts to the ANSI
 * code page. SaveToFile and SaveToStream write those bytes and refuse when nothing was rendered.
 */
#include "NxLib.JsonWriter.h"

#include <ostream>

#include "NxLib.SafeFile.h"
#include "NxLib.Unicode.h"

namespace {

// The rendering walk: appends to the current line and starts new ones.
class TRenderer {
 public:
  // The renderer keeps references to the writer's lines and indent, so it must not outlive that
  // writer. The first empty line receives the root's opening text.
  TRenderer(std::vector<std::string>& ALines, const std::string& AIndent, bool AArraySingleLine)
      : FLines(ALines), FIndent(AIndent), FArraySingleLine(AArraySingleLine) {
    FLines.emplace_back();
  }

  // Containers recurse; everything else is written apart, which keeps the recursive
  // frames small.
  void Value(const TNxJsonValue& AValue, int ALevel) {
    if (AValue.IsObject())
      Object(AValue, ALevel);
    else if (AValue.IsArray())
      Array(AValue, ALevel);
    else
      Scalar(AValue);
  }

 private:
  std::vector<std::string>& FLines;
  const std::string& FIndent;
  bool FArraySingleLine;

  void Text(std::string_view AText) { FLines.back() += AText; }
  // Each break starts a line holding ALevel copies of the indent, so the comma of the previous
  // entry stays at the end of the line before.
  void Break(int ALevel) {
    std::string line;
    for (int i = 0; i < ALevel; ++i) line += FIndent;
    FLines.push_back(std::move(line));
  }

  void Scalar(const TNxJsonValue& AValue) {
    switch (AValue.GetValueType()) {
      case jvString: Text(JsonQuoted(AValue.AsString())); break;
      case jvNumber: Text(FormatJsonNumber(AValue.AsNumber())); break;
      case jvBoolean: Text(AValue.AsBoolean() ? "true" : "false"); break;
      // Every other type, null included, is written as null; array elements are not filtered the
      // way undefined object members are.
      default: Text("null"); break;
    }
  }

  void MemberName(const std::string& AName, int ALevel) {
    Break(ALevel);
    // Names are escaped like strings: a quote in a name must not end it in the file.
    Text(JsonQuoted(AName));
    Text(": ");
  }

  void Object(const TNxJsonValue& AValue, int ALevel) {
    Text("{");
    bool any = false;
    for (const TNxJsonObjectKeyPair& pair : AValue.ObjectPairEnumerator()) {
      // Skipping happens before the comma is written, so a left-out member leaves no stray comma.
      if (pair.Value->IsUndefined()) continue;
      if (any) Text(",");
      any = true;
      MemberName(pair.Name, ALevel + 1);
      Value(*pair.Value, ALevel + 1);
    }
    // An object with no members, or only undefined ones, renders as "{ }" on the current line.
    if (!any) {
      Text(" }");
      return;
    }
    // Example: with a TAB indent at level 0, {"a":1,"b":2} gives the lines "{", TAB "a": 1",", TAB
    // "b": 2 and "}".
    Break(ALevel);
    Text("}");
  }

  void Array(const TNxJsonValue& AValue, int ALevel) {
    Text("[");
    const int n = AValue.Count();
    for (int i = 0; i < n; ++i) {
      // With the option, [1,2] becomes "[ 1, 2 ]" and an empty array "[ ]". Without it, an empty
      // array still spans two lines, "[" and "]". Objects inside a single-line array still break
      // their lines.
      if (FArraySingleLine)
        Text(" ");
      else
        Break(ALevel + 1);
      Value(*AValue.GetByIndex(i), ALevel + 1);
      if (i + 1 < n) Text(",");
    }
    if (FArraySingleLine)
      Text(" ");
    else
      Break(ALevel);
    Text("]");
  }
};

}  // namespace

std::string JsonQuoted(std::string_view AText) {
  std::string out;
  out.reserve(AText.size() + 2);
  out += '"';
  for (const char c : AText) {
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c; break;
    }
  }
  out += '"';
  return out;
}

void TNxJsonWriter::LoadJSON(const INxJsonValue& ARootObject) {
  FLines.clear();
  // An undefined or empty root leaves no lines, which SaveToFile and SaveToStream then report as
  // false.
  if (!ARootObject || ARootObject->IsUndefined()) return;
  TRenderer(FLines, FIndent, FOptions.Contains(jwoArraySingleLine)).Value(*ARootObject, 0);
}

std::string TNxJsonWriter::SaveToString() const {
  std::string text;
  for (const std::string& line : FLines) {
    text += line;
    // The last line gets CR LF too.
    text += "\r\n";
  }
  return text;
}

std::string TNxJsonWriter::Encoded(bool ASaveAsUTF8) const {
  if (ASaveAsUTF8) return "\xEF\xBB\xBF" + SaveToString();
  return Utf8ToAnsi(SaveToString());
}

bool TNxJsonWriter::SaveToFile(const std::string& AFile, bool ASaveAsUTF8) const {
  if (FLines.empty()) return false;
  return ReplaceFileContents(AFile, Encoded(ASaveAsUTF8));
}

bool TNxJsonWriter::SaveToStream(std::ostream& AStream, bool ASaveAsUTF8) const {
  if (FLines.empty()) return false;
  const std::string bytes = Encoded(ASaveAsUTF8);
  AStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // True only if the stream is still good after the write.
  return static_cast<bool>(AStream);
}

bool TNxJsonWriter::SetIndentSpace(std::string_view AIndent) {
  // An empty indent is accepted and means no indentation.
  if (AIndent.find_first_not_of(" \t") != std::string_view::npos) return false;
  FIndent = AIndent;
  return true;
}
