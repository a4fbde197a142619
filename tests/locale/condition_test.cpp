/*
 * Checks the condition evaluator that plural forms rely on. EvaluateCondition computes an
 * expression over one variable x into a double, or reports failure. ConditionHolds turns that
 * result into a yes or no. Each test walks a table of cases and names any failing expression in
 * its message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NxLib.Locale.Condition.h"

namespace {

struct TValueCase {
  const char* Expression;
  double X;
  double Expected;
};

// Operators in one row share a precedence level. With x = 2, "x = 1 or 2" means x = (1 or 2),
// which is x = 3, so the result is 0.
TEST(NlsCondition, PrecedenceAndOperators) {
  // "div" truncates, "mod" takes the sign of the dividend, and shl binds tighter than +, so "1 shl
  // 4 + 1" is 16 + 1.
  const TValueCase cases[] = {
      {"1+2*3", 0, 7},
      {"-2*3", 0, -6},
      {"(1+2)*3", 0, 9},
      {"10/4", 0, 2.5},
      {"10 div 4", 0, 2},
      {"-7 mod 3", 0, -1},
      {"1 shl 4 + 1", 0, 17},
      {"1 shl (4 + 1)", 0, 32},
      {"256 shr 4", 0, 16},
      {"6 band 3", 0, 2},
      {"6 bor 3", 0, 7},
      {"6 bxor 3", 0, 5},
      {"bnot 0", 0, -1},
      // or sits with +, so it binds tighter than the comparison.
      {"x = 1 or 2", 2, 0},
      {"x = 3", 3, 1},
      // and sits with *, so both comparisons need parentheses.
      {"(x mod 10 = 1) and (x mod 100 <> 11)", 21, 1},
      {"(x mod 10 = 1) and (x mod 100 <> 11)", 11, 0},
      {"not x", 0, 1},
      {"not 2 = 0", 0, 1},
      {"1 xor 1", 0, 0},
      {"X >= 2", 5, 1},
      {"x<=2", 3, 0},
      {"x<2", 1.5, 1},
      {"x>2", 3, 1},
      {"$FF", 0, 255},
      {"1.5e1", 0, 15},
      {"1 < 2 < 3", 0, 1},
      {" x  ", 4, 4},
  };
  for (const auto& c : cases) {
    // Starting from NAN makes a success that never writes v fail the comparison.
    double v = NAN;
    EXPECT_TRUE(EvaluateCondition(c.Expression, c.X, v)) << c.Expression;
    EXPECT_EQ(v, c.Expected) << c.Expression;
  }
}

// Every case must be refused rather than give a value. The cases cover integer overflow, division
// by zero, shifts that are too large or negative, floating overflow, non-integer bitwise operands,
// bad syntax, unknown names, and 200 levels of nesting or negation.
TEST(NlsCondition, HostileInputFails) {
  const std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
  const std::string negations = std::string(200, '-') + "1";
  const char* cases[] = {
      "-9223372036854775808 div -1",
      "1 div 0",
      "1 mod 0",
      "1/0",
      "1 shl 64",
      "1 shl -1",
      "1 shr 99",
      "1e300*1e300",
      "1e400",
      "0.5 band 1",
      "1e19 bor 1",
      "bnot 1e30",
      "",
      "x x",
      "(1",
      "1)",
      "y",
      "orx",
      "1 +",
      "$",
      "$10000000000000000",
      "1 == 1",
      deep.c_str(),
      negations.c_str(),
  };
  for (const char* c : cases) {
    double v;
    EXPECT_FALSE(EvaluateCondition(c, 1, v)) << c;
  }
}

// Only a value of exactly 1 holds. Empty and "*" hold for any x, while x = 2 and any failed
// evaluation do not.
TEST(NlsCondition, OnlyExactlyOneHolds) {
  EXPECT_TRUE(ConditionHolds("", 5));
  EXPECT_TRUE(ConditionHolds(" * ", 5));
  EXPECT_TRUE(ConditionHolds("x=5", 5));
  EXPECT_FALSE(ConditionHolds("x", 2));
  EXPECT_FALSE(ConditionHolds("x/0", 1));
  EXPECT_FALSE(ConditionHolds("garbage", 1));
}

}  // namespace
