/*
 * Matches UTF-8 text against a caseless PCRE2 pattern that holds either literal text or a regular
 * expression. Compile sets up all the state, and Matches reads it. A match error other than "no
 * match" counts as a match and as one failure. After FailuresPerPass failures, every subject
 * matches without being tested until StartPass resets the count.
 */
#include "uTextMatcher.h"

#include <pcre2.h>

#include "NxLib.Unicode.h"

// PCRE2 for both modes, so that literal text and expressions ignore case alike.
struct TNxTextMatcher::TState {
  ~TState() {
    pcre2_match_data_free(FMatchData);
    pcre2_match_context_free(FContext);
    pcre2_jit_stack_free(FJitStack);
    pcre2_code_free(FCode);
  }
  pcre2_code* FCode = nullptr;
  pcre2_match_context* FContext = nullptr;
  pcre2_jit_stack* FJitStack = nullptr;
  pcre2_match_data* FMatchData = nullptr;
  // Match errors since the last StartPass.
  int FFailures = 0;
};

TNxTextMatcher::TNxTextMatcher() = default;
TNxTextMatcher::~TNxTextMatcher() = default;

bool TNxTextMatcher::Compile(const std::string& AText, bool ARegularExpression, TNxTextMatchError* AError) {
  // A fresh state on each call drops the previous pattern, so after a failed compile Matches
  // returns false.
  F = std::make_unique<TState>();
  std::uint32_t options = PCRE2_CASELESS | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  std::string pattern = AText;
  if (ARegularExpression) {
    // UNGREEDY makes quantifiers lazy unless a '?' follows them, and UCP makes \w, \d and the
    // POSIX classes use Unicode properties.
    options |= PCRE2_UNGREEDY | PCRE2_UCP;
  } else {
    options |= PCRE2_LITERAL;
    // A literal text must itself be UTF-8 to be compiled in UTF mode: malformed
    // sequences become U+FFFD (which then matches nothing a path holds).
    if (!IsWellFormedUtf8(pattern)) pattern = Utf32ToUtf8(Utf8ToUtf32(pattern));
  }
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  F->FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &errorCode,
                           &errorOffset, nullptr);
  if (!F->FCode) {
    if (AError) {
      PCRE2_UCHAR message[256];
      const int n = pcre2_get_error_message(errorCode, message, sizeof message);
      AError->Message = n > 0 ? std::string(reinterpret_cast<const char*>(message), static_cast<std::size_t>(n))
                              : std::string("error ") + std::to_string(errorCode);
      AError->Offset = errorOffset;
    }
    return false;
  }
  F->FContext = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(F->FContext, MatchLimit);
  pcre2_set_depth_limit(F->FContext, DepthLimit);
  pcre2_set_heap_limit(F->FContext, HeapLimitKiB);
  // JIT is optional: when it is off or fails, pcre2_match interprets the pattern, and the JIT
  // stack grows from 32 KiB up to 1 MiB.
  if (JitEnabled && pcre2_jit_compile(F->FCode, PCRE2_JIT_COMPLETE) == 0) {
    F->FJitStack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
    if (F->FJitStack) pcre2_jit_stack_assign(F->FContext, nullptr, F->FJitStack);
  }
  F->FMatchData = pcre2_match_data_create_from_pattern(F->FCode, nullptr);
  // If the match data cannot be allocated, Compile reports failure and Matches returns false.
  return F->FMatchData != nullptr;
}

bool TNxTextMatcher::Matches(std::string_view ASubject) {
  if (!F || !F->FCode || !F->FMatchData) return false;
  if (F->FFailures >= FailuresPerPass) return true;
  const int rc = pcre2_match(F->FCode, reinterpret_cast<PCRE2_SPTR>(ASubject.data()), ASubject.size(), 0, 0,
                             F->FMatchData, F->FContext);
  if (rc >= 0) return true;
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  // A hit match, depth or heap limit, or any other error, lets the subject through.
  ++F->FFailures;
  return true;
}

void TNxTextMatcher::StartPass() {
  if (F) F->FFailures = 0;
}
