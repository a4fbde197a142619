/*
 * Evaluates numeric condition expressions over doubles, with x bound to a given value, by
 * recursive descent. Comparison calls Additive, Additive calls Multiplicative and Multiplicative
 * calls Unary, so each level binds tighter than the one above and all binary operators associate
 * to the left; Apply performs each step and hands the bitwise, shift and integer-division
 * operators to ApplyInteger. A syntax error, trailing text, division by zero, a non-finite value
 * or too deep nesting makes the whole evaluation fail. ConditionHolds treats an empty or "*"
 * condition as true and otherwise requires a result of exactly 1.
 */
#include "NxLib.Locale.Condition.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "uText.h"

namespace {

enum class TOp { opNone, opEq, opNe, opLt, opGt, opLe, opGe, opAdd, opSub, opOr, opXor, opBor, opBxor,
                 opMul, opDiv, opAnd, opIDiv, opMod, opShl, opShr, opBand };
using enum TOp;

struct TWordOp {
  std::string_view Name;
  TOp Op;
};
// Word operators at the additive level: or and xor are logical, bor and bxor bitwise on whole
// numbers.
constexpr TWordOp AdditiveWords[] = {{"or", opOr}, {"xor", opXor}, {"bor", opBor}, {"bxor", opBxor}};
// At the multiplicative level and is logical; div, mod, shl, shr and band need whole numbers and
// go to ApplyInteger.
constexpr TWordOp MultiplicativeWords[] = {{"and", opAnd}, {"div", opIDiv}, {"mod", opMod},
                                           {"shl", opShl}, {"shr", opShr},  {"band", opBand}};

bool IsNameChar(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
}

// A double holding a whole number that int64 can hold; anything else is no integer.
bool ToInt64(double AValue, std::int64_t& AResult) {
  // Example: 3.0 converts, while 3.5, infinity and NaN do not.
  if (!std::isfinite(AValue) || AValue != std::trunc(AValue)) return false;
  // 2^63 is exact as a double; everything below it converts.
  if (AValue < -9223372036854775808.0 || AValue >= 9223372036854775808.0) return false;
  AResult = static_cast<std::int64_t>(AValue);
  return true;
}

class TParser {
 public:
  TParser(std::string_view AText, double AX) : FText(AText), FX(AX) {}

  bool Run(double& AResult) {
    if (!Comparison(AResult)) return false;
    SkipBlanks();
    // The whole text must be consumed: "1 2" reads 1 and then fails on the leftover 2.
    return FPos == FText.size() && std::isfinite(AResult);
  }

 private:
  // Every byte up to 32 counts as blank, control characters included.
  void SkipBlanks() {
    while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= 32) ++FPos;
  }

  // A word operator matches only as a whole word.
  bool TakeWord(std::string_view AWord) {
    SkipBlanks();
    if (FText.size() - FPos < AWord.size() || !SameTextAscii(FText.substr(FPos, AWord.size()), AWord)) return false;
    // Example: in "order" the word or is followed by d, a name character, so no operator is taken.
    if (FPos + AWord.size() < FText.size() && IsNameChar(FText[FPos + AWord.size()])) return false;
    FPos += AWord.size();
    return true;
  }
  bool TakeSymbol(std::string_view ASymbol) {
    SkipBlanks();
    if (FText.substr(FPos, ASymbol.size()) != ASymbol) return false;
    FPos += ASymbol.size();
    return true;
  }

  TOp ComparisonOp() {
    // Two-character symbols are tried first; otherwise "<=" would be read as "<" followed by a
    // stray "=".
    if (TakeSymbol("<>")) return opNe;
    if (TakeSymbol("<=")) return opLe;
    if (TakeSymbol(">=")) return opGe;
    if (TakeSymbol("=")) return opEq;
    if (TakeSymbol("<")) return opLt;
    if (TakeSymbol(">")) return opGt;
    return opNone;
  }
  TOp AdditiveOp() {
    if (TakeSymbol("+")) return opAdd;
    if (TakeSymbol("-")) return opSub;
    for (const auto& w : AdditiveWords)
      if (TakeWord(w.Name)) return w.Op;
    return opNone;
  }
  TOp MultiplicativeOp() {
    if (TakeSymbol("*")) return opMul;
    if (TakeSymbol("/")) return opDiv;
    for (const auto& w : MultiplicativeWords)
      if (TakeWord(w.Name)) return w.Op;
    return opNone;
  }

  bool Comparison(double& AValue) {
    if (!Additive(AValue)) return false;
    // Comparisons chain left to right on their 0 or 1 results: "3 > 2 > 1" becomes (3 > 2) > 1,
    // that is 1 > 1, giving 0.
    for (TOp op; (op = ComparisonOp()) != opNone;) {
      double right;
      if (!Additive(right) || !Apply(op, AValue, right)) return false;
    }
    return true;
  }
  bool Additive(double& AValue) {
    if (!Multiplicative(AValue)) return false;
    for (TOp op; (op = AdditiveOp()) != opNone;) {
      double right;
      if (!Multiplicative(right) || !Apply(op, AValue, right)) return false;
    }
    return true;
  }
  bool Multiplicative(double& AValue) {
    if (!Unary(AValue)) return false;
    for (TOp op; (op = MultiplicativeOp()) != opNone;) {
      double right;
      if (!Unary(right) || !Apply(op, AValue, right)) return false;
    }
    return true;
  }

  bool Unary(double& AValue) {
    // FDepth counts nested Unary calls, including those reached through parentheses, so
    // ConditionMaxDepth bounds the recursion for input such as a long run of "-" or "(".
    if (++FDepth > ConditionMaxDepth) return false;
    bool ok;
    if (TakeSymbol("-")) {
      ok = Unary(AValue);
      AValue = -AValue;
    } else if (TakeSymbol("+")) {
      ok = Unary(AValue);
    } else if (TakeWord("not")) {
      ok = Unary(AValue);
      // not gives 1 for 0 and 0 for any other value, so "not 5" is 0.
      AValue = AValue == 0 ? 1 : 0;
    } else if (TakeWord("bnot")) {
      std::int64_t i;
      // bnot needs a whole number: "bnot 0" is -1 in two's complement, while "bnot 0.5" fails.
      ok = Unary(AValue) && ToInt64(AValue, i);
      if (ok) AValue = static_cast<double>(~i);
    } else {
      ok = Primary(AValue);
    }
    --FDepth;
    return ok;
  }

  bool Primary(double& AValue) {
    SkipBlanks();
    // A parenthesis starts again at Comparison, so "(1 < 2) + 1" gives 2.
    if (TakeSymbol("(")) return Comparison(AValue) && TakeSymbol(")");
    // x must stand as a whole word, so "x1" is not read as the variable followed by 1.
    if (TakeWord("x")) {
      AValue = FX;
      return true;
    }
    return Number(AValue);
  }

  // Decimal with an optional fraction and exponent, or hexadecimal after "$".
  bool Number(double& AValue) {
    const std::size_t start = FPos;
    if (FPos < FText.size() && FText[FPos] == '$') {
      std::uint64_t v = 0;
      std::size_t digits = 0;
      for (++FPos; FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos])); ++FPos, ++digits) {
        // At most 16 hex digits keep the value within 64 bits; "$FFFFFFFFFFFFFFFF" becomes a
        // double rounded to 2^64.
        if (digits >= 16) return false;
        const char c = FText[FPos];
        v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (UpCaseAscii(c) - 'A' + 10));
      }
      AValue = static_cast<double>(v);
      // A lone "$" has no digits and fails.
      return digits > 0;
    }
    auto digitsAt = [&] {
      const std::size_t from = FPos;
      while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') ++FPos;
      return FPos > from;
    };
    bool any = digitsAt();
    if (FPos < FText.size() && FText[FPos] == '.') {
      ++FPos;
      // A leading or trailing point is accepted: ".5" and "5." both parse, while a lone "." does
      // not.
      any = digitsAt() || any;
    }
    if (!any) return false;
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
      ++FPos;
      if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-')) ++FPos;
      // An exponent needs digits: "1e" and "1e+" fail instead of stopping before the e.
      if (!digitsAt()) return false;
    }
    // strtod stops at the same place; the copy keeps it from reading past the view.
    const std::string number(FText.substr(start, FPos - start));
    AValue = std::strtod(number.c_str(), nullptr);
    // An overflowing literal such as "1e999" gives infinity and fails.
    return std::isfinite(AValue);
  }

  static bool Apply(TOp AOp, double& ALeft, double ARight) {
    switch (AOp) {
      case opEq: ALeft = ALeft == ARight; break;
      case opNe: ALeft = ALeft != ARight; break;
      case opLt: ALeft = ALeft < ARight; break;
      case opGt: ALeft = ALeft > ARight; break;
      case opLe: ALeft = ALeft <= ARight; break;
      case opGe: ALeft = ALeft >= ARight; break;
      case opAdd: ALeft += ARight; break;
      case opSub: ALeft -= ARight; break;
      case opMul: ALeft *= ARight; break;
      case opDiv:
        // Only division by exactly zero is refused here; an overflowing quotient fails in the
        // finite check below.
        if (ARight == 0) return false;
        ALeft /= ARight;
        break;
      // The logical operators test against zero and give 0 or 1: "2 or 0" is 1.
      case opOr: ALeft = (ALeft != 0) || (ARight != 0); break;
      case opAnd: ALeft = (ALeft != 0) && (ARight != 0); break;
      case opXor: ALeft = (ALeft != 0) != (ARight != 0); break;
      default: return ApplyInteger(AOp, ALeft, ARight);
    }
    return std::isfinite(ALeft);
  }

  static bool ApplyInteger(TOp AOp, double& ALeft, double ARight) {
    std::int64_t a, b, r;
    if (!ToInt64(ALeft, a) || !ToInt64(ARight, b)) return false;
    constexpr std::int64_t minInt = std::numeric_limits<std::int64_t>::min();
    switch (AOp) {
      case opIDiv:
      case opMod:
        if (b == 0) return false;
        // The lowest int64 divided by -1 has no int64 result, so div fails, while mod gives its
        // exact result 0.
        if (a == minInt && b == -1) {
          if (AOp == opIDiv) return false;
          r = 0;
        } else {
          r = AOp == opIDiv ? a / b : a % b;
        }
        break;
      case opShl:
      case opShr:
        // Shift counts outside 0 to 63 fail; shifting as unsigned makes shr logical: "-1 shr 60"
        // gives 15.
        if (b < 0 || b >= 64) return false;
        r = static_cast<std::int64_t>(AOp == opShl ? static_cast<std::uint64_t>(a) << b
                                                   : static_cast<std::uint64_t>(a) >> b);
        break;
      case opBand: r = a & b; break;
      case opBor: r = a | b; break;
      case opBxor: r = a ^ b; break;
      default: return false;
    }
    // Results beyond 2^53 in magnitude can lose precision when turned back into a double.
    ALeft = static_cast<double>(r);
    return true;
  }

  std::string_view FText;
  double FX;
  std::size_t FPos = 0;
  int FDepth = 0;
};

}  // namespace

bool EvaluateCondition(std::string_view AExpression, double AX, double& AResult) {
  return TParser(AExpression, AX).Run(AResult);
}

bool ConditionHolds(std::string_view ACondition, double AX) {
  const std::string_view c = TrimControlAndSpace(ACondition);
  // After trimming, an empty condition and "*" hold for any x.
  if (c.empty() || c == "*") return true;
  double v;
  // Only exactly 1 holds: "x + 1" with x = 1 gives 2 and does not hold, whereas a comparison gives
  // 0 or 1.
  return EvaluateCondition(c, AX, v) && v == 1;
}
