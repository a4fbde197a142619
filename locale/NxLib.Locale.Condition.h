#pragma once
// Conditions of text elements, such as "x=1" or "(x mod 10=1) and (x mod 100<>11)",
// come from translation files: the evaluator treats them as hostile. It computes in
// double precision; the integer operators check their operands' range, and division by
// zero, overflow, deep nesting and any syntax error all make the evaluation fail.
//
// Precedence, loosest first: comparisons (= <> < > <= >=); + - or xor bor bxor;
// * / and div mod shl shr band; unary not bnot - +. Names are case-insensitive; the
// only variable is x. Logical operators take any non-zero value as true and give 1 or
// 0; "div", "mod", the shifts and the bitwise operators work on 64-bit integers.

#include <string_view>

// Nesting deeper than this (parentheses and unary operators) fails.
inline constexpr int ConditionMaxDepth = 64;

// False on any error; AResult then is undefined.
bool EvaluateCondition(std::string_view AExpression, double AX, double& AResult);
// Trimmed empty or "*" always holds; otherwise the value must be exactly 1.
bool ConditionHolds(std::string_view ACondition, double AX);
