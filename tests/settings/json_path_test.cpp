// Dotted paths: reading, setting with objects created on the way, deleting with the
// parents that become empty.

#include <gtest/gtest.h>

#include "NxLib.Json2.h"

namespace {

// Shorthand so that each test builds its document from one JSON literal.
INxJsonValue Doc(const char* AText) { return TNxJson::Parse(AText); }

// Strips the CR, LF and tab characters that the writer puts between lines, so expectations fit on
// one line. Spaces the writer emits stay, such as those inside "[ 10, 20 ]".
std::string Rendered(const INxJsonValue& AValue) {
  std::string s = TNxJson::SaveToString(AValue);
  std::string compact;
  for (char c : s)
    if (c != '\r' && c != '\n' && c != '\t') compact += c;
  return compact;
}

TEST(JsonPath, GetPathedValue) {
  // Holds a number, an array, a nested object, and an object that holds nested arrays, so the rows
  // can mix member names and indexes.
  const auto doc = Doc(R"({"a": 5, "list": [10, 20], "ui": {"main_window": {"width": 800}}, "o": {"k": [1, [2, 3]]}})");
  struct Row {
    const char* path;
    const char* expected;  // rendered, or nullptr for an undefined value
  };
  // A name under a number gives undefined. An index past the end or a negative index gives
  // undefined, while "+0" reads as zero. Empty segments from doubled or trailing dots are skipped.
  // "o[0][0]" takes the first member of "o", the array [1, [2, 3]], and then that array's element
  // 1.
  const Row rows[] = {
      {"a", "5"},
      {"a.b", nullptr},
      {"list[1]", "20"},
      {"list[2]", nullptr},
      {"list[-1]", nullptr},
      {"list[+0]", "10"},
      {"ui.main_window.width", "800"},
      {"ui..main_window.width.", "800"},
      {"o.k[1][0]", "2"},
      {"o[0][0]", "1"},  // an index into an object counts its members
      {"missing.deeper[3].x", nullptr},
  };
  for (const Row& r : rows) {
    // Found values are compared in rendered form, and the null rows are checked only for being
    // undefined.
    const INxJsonValue v = doc->GetPathedValue(r.path);
    if (r.expected)
      EXPECT_EQ(Rendered(v), r.expected) << r.path;
    else
      EXPECT_TRUE(v->IsUndefined()) << r.path;
  }
  // An empty path gives back the value the call was made on. On an undefined start, an unmatched
  // path also gives that same value.
  EXPECT_EQ(doc->GetPathedValue(""), doc);
  const auto undefined = TNxJson::NewValue();
  EXPECT_EQ(undefined->GetPathedValue("a[1]"), undefined);
}

TEST(JsonPath, MalformedPathsThrow) {
  const auto doc = Doc(R"({"list": [10, 20]})");
  // Each path breaks the syntax: an index that is not a whole number, an empty index, or an
  // unmatched bracket. "missing[q]" shows that the syntax is checked even when the name does not
  // exist.
  for (const char* path : {"list[x]", "list]", "list[1", "list[]", "list[1.5]", "a]b", "missing[q]"}) {
    try {
      doc->GetPathedValue(path);
      ADD_FAILURE() << path;
    } catch (const EJsonBadPath& e) {
      EXPECT_STREQ(e.what(), "Malformed path.") << path;
    }
  }
  EXPECT_THROW(doc->Delete("list[x]"), EJsonBadPath);
  // Setting refuses paths that reading accepts: an index ("list[0]"), or a path with no name at
  // all ("" and "..").
  for (const char* path : {"list[0]", "a.b]", "", ".."})
    EXPECT_THROW(doc->SetPathedValue(path, TNxJson::NewValue(1)), EJsonBadPath) << path;
  // None of the rejected calls left a partial change in the document.
  EXPECT_EQ(Rendered(doc), R"({"list": [ 10, 20 ]})") << "a rejected path changes nothing";
}

TEST(JsonPath, SetPathedValueCreatesAndConvertsTheWay) {
  auto doc = Doc(R"({"a": 5})");
  // "a" held the number 5; setting "a.b" replaces it with an object, so a non-object on the way is
  // converted rather than reported.
  doc->SetPathedValue("a.b", TNxJson::NewValue(1));
  EXPECT_EQ(Rendered(doc), R"({"a": {"b": 1}})");

  // Leading, doubled and trailing dots are ignored as in reading, and the missing "ui" and
  // "main_window" objects are created.
  doc->SetPathedValue(".ui..main_window.width.", TNxJson::NewValue(800));
  doc->SetPathedValue("ui.main_window.height", TNxJson::NewValue(600));
  // Members come out sorted by name, so "height" appears before "width" even though it was set
  // later.
  EXPECT_EQ(Rendered(doc), R"({"a": {"b": 1},"ui": {"main_window": {"height": 600,"width": 800}}})");

  auto undefined = TNxJson::NewValue();
  undefined->SetPathedValue("x", TNxJson::NewValue(true));
  EXPECT_EQ(Rendered(undefined), R"({"x": true})");
}

TEST(JsonPath, DeleteRemovesEmptiedParentsButNotTheStart) {
  auto doc = Doc(R"({"read_only": true})");
  // Deleting the last member leaves the start value as an empty object; the start is never removed
  // or undefined.
  doc->Delete("read_only");
  EXPECT_TRUE(doc->IsObject());
  EXPECT_EQ(doc->Count(), 0);

  doc = Doc(R"({"ui": {"main_window": {"width": 1}, "keep": 2}, "x": 3})");
  // "main_window" empties and is removed; "ui" still holds "keep", so it stays.
  doc->Delete("ui.main_window.width");
  EXPECT_EQ(Rendered(doc), R"({"ui": {"keep": 2},"x": 3})");

  doc = Doc(R"({"ui": {"main_window": {"width": 1}}})");
  const INxJsonValue ui = doc->GetValues("ui");
  ui->Delete("main_window.width");
  EXPECT_EQ(Rendered(doc), R"({"ui": { }})") << "the value the call was made on stays";

  doc = Doc(R"({"l": [[1], 2]})");
  // The inner array [1] empties and is removed from "l", leaving [2].
  doc->Delete("l[0][0]");
  EXPECT_EQ(Rendered(doc), R"({"l": [ 2 ]})");

  doc = Doc(R"({"a": {"b": 1}})");
  // Each path ends at a missing member, a non-container or an out-of-range index, and "" names
  // nothing. No exception is thrown and nothing is removed.
  for (const char* path : {"a.c", "a.b.c", "z.b", "a[5]", ""}) doc->Delete(path);
  EXPECT_EQ(Rendered(doc), R"({"a": {"b": 1}})") << "missing parts end the walk quietly";
}

}  // namespace
