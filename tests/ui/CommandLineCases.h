#pragma once
// Command lines and the tokens the Windows shell splits them into. Natively they pin
// our splitter down; under Wine every case is also put to CommandLineToArgvW itself.

#include <string>
#include <vector>

struct TSplitCase {
  std::string Line;
  std::vector<std::string> Tokens;
};

inline const std::vector<TSplitCase>& SplitCases() {
  static const std::vector<TSplitCase> cases = {
      {"prog", {"prog"}},
      {"prog a b", {"prog", "a", "b"}},
      {"prog \t a \t  b  ", {"prog", "a", "b"}},
      // The program token: quotes end at the next quote, backslashes are literal.
      {R"("C:\Program Files\q.exe" /BATCH)", {R"(C:\Program Files\q.exe)", "/BATCH"}},
      {R"("C:\dir\"x y)", {R"(C:\dir\)", "x", "y"}},
      {R"("a"b c)", {"a", "b", "c"}},
      {R"(a"b c" d)", {"a\"b", "c d"}},
      {R"(C:\a\\b\" x)", {R"(C:\a\\b\")", "x"}},
      {" a b", {"", "a", "b"}},
      {R"("unclosed a b)", {"unclosed a b"}},
      // Later tokens: quotes group, backslashes only count before a quote.
      {R"(p "a b" c)", {"p", "a b", "c"}},
      {R"(p a"b c"d)", {"p", "ab cd"}},
      {R"(p C:\dir\ x)", {"p", R"(C:\dir\)", "x"}},
      {R"(p "C:\dir\\" x)", {"p", R"(C:\dir\)", "x"}},
      {R"(p "C:\dir\" x)", {"p", R"(C:\dir" x)"}},
      {R"(p a\\\"b)", {"p", R"(a\"b)"}},
      {R"(p a\\\\"b c")", {"p", R"(a\\b c)"}},
      {R"(p a\\\\\"b)", {"p", R"(a\\"b)"}},
      {R"(p \\server\share\f)", {"p", R"(\\server\share\f)"}},
      {R"(p "" x)", {"p", "", "x"}},
      {R"(p """)", {"p", "\""}},
      {R"(p """" x)", {"p", "\" x"}},
      {R"(p """""" x)", {"p", "\"\"", "x"}},
      {R"(p "a""b" c)", {"p", "a\"b c"}},
      {R"(p "a b)", {"p", "a b"}},
      {"p /FCME /BATCH \"C:\\Users\\me\\Temp\\F00D.tmp\"", {"p", "/FCME", "/BATCH", R"(C:\Users\me\Temp\F00D.tmp)"}},
      {"p \xC3\xA4\xE2\x82\xAC \"\xF0\x9F\x98\x80 x\"", {"p", "\xC3\xA4\xE2\x82\xAC", "\xF0\x9F\x98\x80 x"}},
  };
  return cases;
}
