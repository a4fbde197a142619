// The writer's layout, escapes and number forms, byte for byte.

#include <gtest/gtest.h>

#include <sstream>

#include "NxLib.JsonWriter.h"
#include "NxLib.Unicode.h"

namespace {

// Builds the document through a path set, an added array and a string member, in an order other
// than by name, so the expected text shows that the writer sorts members.
INxJsonValue SettingsDocument() {
  auto doc = TNxJson::NewValue();
  doc->SetPathedValue("ui.main_window.width", TNxJson::NewValue(800));
  auto hashes = TNxJson::NewValue();
  hashes->Add(TNxJson::NewValue("sha1"));
  hashes->Add(TNxJson::NewValue("sha256"));
  doc->Add("hashes", hashes);
  doc->Add("app_version", TNxJson::NewValue("2.8.2.0"));
  return doc;
}

TEST(JsonWriter, SettingsFileByteForByte) {
  // The layout uses CR LF line ends, one tab per level and ": " after names. Arrays of plain
  // values sit on one line inside "[ " and " ]", and the text ends with CR LF.
  const std::string expected =
      "{\r\n"
      "\t\"app_version\": \"2.8.2.0\",\r\n"
      "\t\"hashes\": [ \"sha1\", \"sha256\" ],\r\n"
      "\t\"ui\": {\r\n"
      "\t\t\"main_window\": {\r\n"
      "\t\t\t\"width\": 800\r\n"
      "\t\t}\r\n"
      "\t}\r\n"
      "}\r\n";
  EXPECT_EQ(TNxJson::SaveToString(SettingsDocument()), expected);

  std::ostringstream stream;
  ASSERT_TRUE(TNxJson::SaveToStream(SettingsDocument(), stream));
  // Saving to a stream with its default puts the UTF-8 mark before the same text. Parsing the text
  // and saving it again gives the same bytes.
  EXPECT_EQ(stream.str(), "\xEF\xBB\xBF" + expected);
  EXPECT_EQ(TNxJson::SaveToString(TNxJson::Parse(expected)), expected);
}

TEST(JsonWriter, ArraysOnSeparateLinesAndOtherIndentation) {
  const INxJsonValue doc = TNxJson::Parse(R"({"a": [1, [], {"b": [true]}], "e": {}})");
  TNxJsonWriter writer;
  // With no options set, arrays are written one element per line, and an empty array spans two
  // lines while an empty object stays "{ }".
  writer.SetOptions({});
  // An indent holding anything but whitespace is refused and the tab default stays; two spaces are
  // accepted and used per level.
  EXPECT_FALSE(writer.SetIndentSpace("\t-"));
  EXPECT_EQ(writer.IndentSpace(), "\t");
  EXPECT_TRUE(writer.SetIndentSpace("  "));
  writer.LoadJSON(doc);
  EXPECT_EQ(writer.SaveToString(),
            "{\r\n"
            "  \"a\": [\r\n"
            "    1,\r\n"
            "    [\r\n"
            "    ],\r\n"
            "    {\r\n"
            "      \"b\": [\r\n"
            "        true\r\n"
            "      ]\r\n"
            "    }\r\n"
            "  ],\r\n"
            "  \"e\": { }\r\n"
            "}\r\n");
  // Clear drops the loaded document, so nothing is rendered.
  writer.Clear();
  EXPECT_EQ(writer.SaveToString(), "");
}

TEST(JsonWriter, UndefinedAndNull) {
  auto doc = TNxJson::NewValue();
  doc->Add("gone", TNxJson::NewValue());
  // An undefined member is left out of its object, so an object holding only one renders as "{ }".
  // In an array, undefined is written as null, like null itself.
  EXPECT_EQ(TNxJson::SaveToString(doc), "{ }\r\n");
  auto null = TNxJson::NewValue();
  null->SetNull();
  doc->Add("null", null);
  auto list = TNxJson::NewValue();
  list->Add(TNxJson::NewValue());
  list->Add(null);
  doc->Add("list", list);
  EXPECT_EQ(TNxJson::SaveToString(doc), "{\r\n\t\"list\": [ null, null ],\r\n\t\"null\": null\r\n}\r\n");

  // An undefined root renders to nothing, and nothing is saved.
  TNxJsonWriter writer;
  // An undefined root renders no lines, the stream save returns false and writes nothing, and a
  // null document does the same. A plain number root is written on its own line.
  writer.LoadJSON(TNxJson::NewValue());
  EXPECT_TRUE(writer.Lines().empty());
  std::ostringstream stream;
  EXPECT_FALSE(writer.SaveToStream(stream, true));
  EXPECT_FALSE(TNxJson::SaveToStream(nullptr, stream));
  EXPECT_EQ(stream.str(), "");
  EXPECT_EQ(TNxJson::SaveToString(TNxJson::NewValue(5)), "5\r\n");
}

TEST(JsonWriter, StringsAndNamesEscapeOnlyTheSevenCharacters) {
  auto doc = TNxJson::NewValue();
  // Only the quote, the backslash and \b \t \n \f \r are escaped, in names as well as values.
  // Other control bytes, DEL, the slash and multibyte UTF-8 pass through as raw bytes.
  doc->Add("say \"hi\"\\", TNxJson::NewValue(std::string_view("\b\t\n\f\r\"\\ \x01\x7F/\xC3\xA9\xF0\x9F\x98\x80")));
  const std::string text = TNxJson::SaveToString(doc);
  EXPECT_EQ(text,
            "{\r\n\t\"say \\\"hi\\\"\\\\\": \"\\b\\t\\n\\f\\r\\\"\\\\ \x01\x7F/\xC3\xA9\xF0\x9F\x98\x80\"\r\n}\r\n");
  EXPECT_EQ(TNxJson::SaveToString(TNxJson::Parse(text)), text) << "a quote in a name must survive a save";
}

// Numbers get at most 15 significant digits. The exponent form, with a sign and at least two
// digits, starts at 1e15 and below 1e-4: 1e15 gives "1E+15" and 0.00001 gives "1E-05". Negative
// zero gives "0".
TEST(JsonWriter, NumbersInShortestGeneralForm) {
  struct Row {
    TNxJsonNumber value;
    const char* text;
  };
  const Row rows[] = {
      {800, "800"},
      {-1, "-1"},
      {0.1L, "0.1"},
      {2.5, "2.5"},
      {-0.0L, "0"},
      {1.0L / 3, "0.333333333333333"},
      {2.0L / 3, "0.666666666666667"},
      {100000000000000.0L, "100000000000000"},
      {1e15L, "1E+15"},
      {123456789012345678.0L, "1.23456789012346E+17"},
      {0.0001L, "0.0001"},
      {0.00001L, "1E-05"},
      {1.5e-7L, "1.5E-07"},
      {-2147483648.0L, "-2147483648"},
      {1e300L * 1e300L, "1E+600"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatJsonNumber(r.value), r.text) << r.text;
  // An infinite value has no JSON number form and is written as null.
  EXPECT_EQ(FormatJsonNumber(std::numeric_limits<TNxJsonNumber>::infinity()), "null");
}

// With false the text is converted by Utf8ToAnsi and gets no mark; with true it stays UTF-8 behind
// the mark.
TEST(JsonWriter, AnsiOutputUsesTheSystemCodePage) {
  const auto doc = TNxJson::NewValue("caf\xC3\xA9");
  TNxJsonWriter writer;
  writer.LoadJSON(doc);
  std::ostringstream ansi, utf8;
  ASSERT_TRUE(writer.SaveToStream(ansi, false));
  ASSERT_TRUE(writer.SaveToStream(utf8, true));
  EXPECT_EQ(ansi.str(), Utf8ToAnsi("\"caf\xC3\xA9\"\r\n"));
  EXPECT_EQ(utf8.str(), "\xEF\xBB\xBF\"caf\xC3\xA9\"\r\n");
}

}  // namespace
