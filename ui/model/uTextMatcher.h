#pragma once
// A search text compiled once and matched against many names: literally or as a regular
// expression, both ignoring letter case by Unicode simple case folding (so "ärger" finds
// "Ärger.exe", as Windows compares file names), malformed UTF-8 in a name never stopping a
// match, and every match bounded in work.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Why a text did not compile: PCRE2's message and the offset (in bytes) it points at.
struct TNxTextMatchError {
  std::string Message;
  std::size_t Offset = 0;
};

class TNxTextMatcher {
 public:
  // Work limits of one match, and the number of failed matches after which one pass stops
  // trying the expression.
  static constexpr std::uint32_t MatchLimit = 200000;
  static constexpr std::uint32_t DepthLimit = 5000;
  static constexpr std::uint32_t HeapLimitKiB = 16384;
  static constexpr int FailuresPerPass = 16;
  // PCRE2's JIT compiler where the library has one (Debian's has, the Windows builds'
  // has not). Off only to measure the interpreter the Windows builds use.
  static inline bool JitEnabled = true;

  TNxTextMatcher();
  ~TNxTextMatcher();
  TNxTextMatcher(const TNxTextMatcher&) = delete;
  TNxTextMatcher& operator=(const TNxTextMatcher&) = delete;

  // False (with the reason in AError when given) when the expression does not compile; a
  // literal text always compiles.
  bool Compile(const std::string& AText, bool ARegularExpression, TNxTextMatchError* AError = nullptr);
  // True for a match and for a match that failed; a pass that failed too often stops trying.
  bool Matches(std::string_view ASubject);
  void StartPass();

 private:
  struct TState;
  std::unique_ptr<TState> F;
};
