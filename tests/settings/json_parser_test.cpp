// Parsing text: accepted forms, error messages with their positions, escapes, and
// nesting that must fail cleanly instead of exhausting the stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NxLib.JSONScanner.h"
#include "NxLib.JsonParser.h"
#include "NxLib.JsonWriter.h"

namespace {

// Removes the CR, LF and tab that SaveToString adds but keeps spaces, so an expected rendering
// fits on one line; "{ }" is an empty object.
std::string Compact(const INxJsonValue& AValue) {
  std::string compact;
  for (char c : TNxJson::SaveToString(AValue))
    if (c != '\r' && c != '\n' && c != '\t') compact += c;
  return compact;
}

TEST(JsonParser, AcceptedDocuments) {
  struct Row {
    const char* text;
    const char* rendered;
  };
  // Objects accept a trailing comma, though arrays do not (see the error test below). Members come
  // out sorted by name, a null member is dropped, and a repeated name keeps its last value.
  // Literals ignore case, and text after the first complete value is not read. Numbers are
  // normalised: -0 gives 0, 007 gives 7, and exponents print as E with a sign and at least two
  // digits. Values beyond the double range, such as 1e-400, are written back rather than rounded
  // to zero or infinity.
  const Row rows[] = {
      {R"({"b":1,"a":2,})", R"({"a": 2,"b": 1})"},
      {R"({"x": null})", "{ }"},
      {R"({"x": 1, "x": 2, "y": 0, "x": 3})", R"({"x": 3,"y": 0})"},
      {"[TRUE, False, nULL]", "[ true, false, null ]"},
      {"[]", "[ ]"},
      {"{}", "{ }"},
      {"\t[ 1 ,\r\n 2\r, 3 ]", "[ 1, 2, 3 ]"},
      {"{} trailing @ text is not read", "{ }"},
      {"  \"text\"  ", "\"text\""},
      {"[-0, 1.e5, 2E-7, 1E+20, 007, -2147483648, 3000000000]",
       "[ 0, 100000, 2E-07, 1E+20, 7, -2147483648, 3000000000 ]"},
      {"[1e-400, 1.5e4000]", "[ 1E-400, 1.5E+4000 ]"},
      {"\n\n{\"a\":\n[\n]\n}\n", R"({"a": [ ]})"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Compact(TNxJson::Parse(r.text)), r.rendered) << r.text;
  }
  // The upper-case literal gives a real boolean value, not merely its text.
  EXPECT_TRUE(TNxJson::Parse("TRUE")->AsBoolean());
  EXPECT_TRUE(TNxJson::Parse("TRUE")->IsBoolean());
}

TEST(JsonParser, NothingToReadGivesAnUndefinedValue) {
  // Empty text, blanks only and a bare null each give a non-null pointer to an undefined value, so
  // callers need no null check.
  for (const char* text : {"", " \t", "\r\n\r\n", "null"}) {
    const INxJsonValue v = TNxJson::Parse(text);
    ASSERT_NE(v, nullptr) << text;
    EXPECT_TRUE(v->IsUndefined()) << text;
  }
}

// Lexical errors are expected as EScannerError and grammar errors as EJsonScanner; the flag says
// which one a row expects.
struct ErrorRow {
  const char* text;
  const char* message;
  bool scanner;  // EScannerError rather than EJsonScanner
};

// Both exception types are caught so that a row thrown as the wrong one fails the type check
// instead of aborting the loop. A row that throws nothing was accepted and is reported as such.
void ExpectErrors(const std::vector<ErrorRow>& ARows) {
  for (const ErrorRow& r : ARows) {
    try {
      TNxJson::Parse(r.text);
      ADD_FAILURE() << "accepted: " << r.text;
    } catch (const EJsonScanner& e) {
      EXPECT_FALSE(r.scanner) << r.text;
      EXPECT_EQ(std::string(e.what()), r.message) << r.text;
    } catch (const EScannerError& e) {
      EXPECT_TRUE(r.scanner) << r.text;
      EXPECT_EQ(std::string(e.what()), r.message) << r.text;
    }
  }
}

// The position is where the scanner stands: right behind the token in question.
TEST(JsonParser, SyntaxErrorsNameTheTokenAndItsPosition) {
  ExpectErrors({
      {"[1,2,]", "Error at line 1, Pos 6:Unexpected token (]) encountered.", false},
      {"[,1]", "Error at line 1, Pos 2:Unexpected token (,) encountered.", false},
      {"}", "Error at line 1, Pos 1:Unexpected token (}) encountered.", false},
      {R"({"a" 1})", "Error at line 1, Pos 6:Expected colon (:), got token \"1\".", false},
      {"{1:2}", "Error at line 1, Pos 2:Expected element name, got token \"1\"", false},
      {"{,}", "Error at line 1, Pos 2:Expected element name, got token \",\"", false},
      {"{", "Error at line 1, Pos 1:Expected element name, got token \"EOF\"", false},
      {"[1 2]", "Error at line 1, Pos 4:Expected , or ], got token \"2\".", false},
      {R"({"a":1 "b":2})", "Error at line 1, Pos 10:Expected , or ], got token \"b\".", false},
      {"[1:2]", "Error at line 1, Pos 3:Expected , or ], got token \":\".", false},
      {R"({"a":)", "Error at line 1, Pos 5:Unexpected EOF encountered.", false},
      {"[", "Error at line 1, Pos 1:Unexpected EOF encountered.", false},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", "Error at line 3, Pos 7:Expected colon (:), got token \"2\".", false},
      {"[1,\r2,\r]", "Error at line 3, Pos 1:Unexpected token (]) encountered.", false},
      {"[1.5e]", "Error at line 1, Pos 5:Number is not an integer or real number: 1.5e", false},
      {"[-]", "Error at line 1, Pos 2:Number is not an integer or real number: -", false},
      {"[1e99999]", "Error at line 1, Pos 8:Number is not an integer or real number: 1e99999", false},
      {"[1.5+3]", "Error at line 1, Pos 6:Number is not an integer or real number: 1.5+3", false},
  });
}

TEST(JsonParser, RejectedCharactersAndStrings) {
  // A string cut off by a line end or the end of text reports "string exceeds end of line". A bad
  // escape or hex digit names just that character, a bad word such as "trux" is named whole, and a
  // non-ASCII character outside a string is named by its full UTF-8 bytes.
  ExpectErrors({
      {"[\"abc\n\"]", "Error at line 1, Pos 5:string exceeds end of line", true},
      {"[\"abc\\", "Error at line 1, Pos 6:string exceeds end of line", true},
      {"[\"\\u12", "Error at line 1, Pos 6:string exceeds end of line", true},
      {"[\"a\\x\"]", "Error at line 1, Pos 5:Invalid character 'x'", true},
      {"[\"\\u12G4\"]", "Error at line 1, Pos 7:Invalid character 'G'", true},
      {"[trux]", "Error at line 1, Pos 5:Invalid character 'trux'", true},
      {"[@]", "Error at line 1, Pos 2:Invalid character '@'", true},
      {"[\xC3\xA9]", "Error at line 1, Pos 2:Invalid character '\xC3\xA9'", true},
      // Positions count UTF-16 code units: the emoji takes two.
      {"[\"\xF0\x9F\x98\x80\", x]", "Error at line 1, Pos 8:Invalid character 'x'", true},
  });
}

TEST(JsonParser, EscapesAreUtf16CodeUnits) {
  struct Row {
    const char* text;
    const char* value;
  };
  const Row rows[] = {
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("caf\u00e9 \u20AC")", "caf\xC3\xA9 \xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\ud800x")", "\xEF\xBF\xBDx"},
      {R"("\udc00")", "\xEF\xBF\xBD"},
      {R"("\ud800\u0041")", "\xEF\xBF\xBD" "A"},
  };
  for (const Row& r : rows) EXPECT_EQ(TNxJson::Parse(r.text)->AsString(), r.value) << r.text;
  EXPECT_EQ(TNxJson::Parse(R"("a\u0000b")")->AsString(), std::string("a\0b", 3));
}

TEST(JsonParser, ScannerReportsTokensAndPositions) {
  // The scanner also returns whitespace tokens. Each column is the one after the token's last
  // character, and quotes count: "k" ends at column 5, though CurTokenString drops the quotes. A
  // tab counts as one column, and after the line break '[' is row 2, column 1. Fetching past the
  // end keeps returning tkEOF at the same position.
  TJSONScanner scanner(std::string_view("{ \"k\":\t-1.5e3 }\n[true"));
  struct Step {
    TJSONToken token;
    const char* text;
    int row, column;
  };
  const Step steps[] = {
      {tkCurlyBraceOpen, "{", 1, 1}, {tkWhitespace, " ", 1, 2},      {tkString, "k", 1, 5},
      {tkColon, ":", 1, 6},          {tkWhitespace, "\t", 1, 7},     {tkNumber, "-1.5e3", 1, 13},
      {tkWhitespace, " ", 1, 14},    {tkCurlyBraceClose, "}", 1, 15}, {tkSquaredBraceOpen, "[", 2, 1},
      {tkTrue, "true", 2, 5},        {tkEOF, "", 2, 5},              {tkEOF, "", 2, 5},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(scanner.FetchToken(), s.token) << s.text;
    EXPECT_EQ(scanner.CurToken(), s.token);
    EXPECT_EQ(scanner.CurTokenString(), s.text);
    EXPECT_EQ(scanner.CurRow(), s.row) << s.text;
    EXPECT_EQ(scanner.CurColumn(), s.column) << s.text;
  }
  EXPECT_EQ(JsonTokenName(tkEOF), "EOF");
  EXPECT_EQ(JsonTokenName(tkSquaredBraceClose), "]");
}

TEST(JsonParser, MillionDeepNestingFailsCleanly) {
  // For both arrays and objects, a million opening tokens must raise EJsonScanner with the depth
  // message, which names 512 levels, rather than run out of stack. Exactly MaxDepth levels still
  // parse, and one level more throws.
  for (const auto& [open, close] : {std::pair<std::string, std::string>{"[", "]"}, {"{\"a\":", "}"}}) {
    std::string text;
    for (int i = 0; i < 1000000; ++i) text += open;
    try {
      TNxJson::Parse(text);
      ADD_FAILURE() << open;
    } catch (const EJsonScanner& e) {
      EXPECT_NE(std::string(e.what()).find("Nesting deeper than 512 levels."), std::string::npos) << e.what();
    }
    // The deepest document allowed still parses, and writes and reads back the same.
    text.clear();
    for (int i = 0; i < TNxJsonParser::MaxDepth; ++i) text += open;
    text += "1";
    for (int i = 0; i < TNxJsonParser::MaxDepth; ++i) text += close;
    const INxJsonValue deep = TNxJson::Parse(text);
    // Writing, reading back and writing again gives the same text, so the writer handles the
    // deepest allowed document too.
    EXPECT_EQ(TNxJson::SaveToString(TNxJson::Parse(TNxJson::SaveToString(deep))), TNxJson::SaveToString(deep));
    EXPECT_THROW(TNxJson::Parse(open + text + close), EJsonScanner);
  }
}

TEST(JsonParser, LargeObjectsInReverseOrderComeOutSorted) {
  std::string text = "{";
  // The 20000 members are given in descending order, and adding 100000 pads every key to the same
  // width, so sorting by name equals sorting by number. The final k100005 repeats an existing name
  // and replaces its value, so the count stays 20000.
  for (int i = 20000; i > 0; --i) text += "\"k" + std::to_string(100000 + i) + "\": " + std::to_string(i) + ",";
  text += "\"k100005\": -5}";
  const INxJsonValue doc = TNxJson::Parse(text);
  ASSERT_EQ(doc->Count(), 20000);
  EXPECT_EQ(doc->GetObjectPairByIndex(0).Name, "k100001");
  EXPECT_EQ(doc->GetObjectPairByIndex(19999).Name, "k120000");
  EXPECT_EQ(doc->GetValues("k100005")->AsInteger(), -5) << "the last of repeated names wins";
}

}  // namespace
