#include "uQueueFilter.h"

#include <pcre2.h>

#include <algorithm>

#include "NxLib.Locale.NLS.h"
#include "NxLib.Unicode.h"
#include "uTextIds.h"

// The search, compiled once per text: PCRE2 for both modes, so that literal text and
// expressions ignore case alike (Unicode simple case folding) and malformed UTF-8 in a
// path never stops a match. JIT-compiled where the library has a JIT.
class TQueueFilter::TMatcher {
 public:
  TMatcher() = default;
  ~TMatcher() {
    pcre2_match_data_free(FMatchData);
    pcre2_match_context_free(FContext);
    pcre2_jit_stack_free(FJitStack);
    pcre2_code_free(FCode);
  }
  TMatcher(const TMatcher&) = delete;
  TMatcher& operator=(const TMatcher&) = delete;

  bool Compile(const std::string& AText, bool ARegularExpression, TQueueFilterError* AError) {
    std::uint32_t options = PCRE2_CASELESS | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    std::string pattern = AText;
    if (ARegularExpression) {
      options |= PCRE2_UNGREEDY | PCRE2_UCP;
    } else {
      options |= PCRE2_LITERAL;
      // A literal text must itself be UTF-8 to be compiled in UTF mode: malformed
      // sequences become U+FFFD (which then matches nothing a path holds).
      if (!IsWellFormedUtf8(pattern)) pattern = Utf32ToUtf8(Utf8ToUtf32(pattern));
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &errorCode,
                          &errorOffset, nullptr);
    if (!FCode) {
      if (AError) {
        PCRE2_UCHAR message[256];
        const int n = pcre2_get_error_message(errorCode, message, sizeof message);
        AError->Message = n > 0 ? std::string(reinterpret_cast<const char*>(message), static_cast<std::size_t>(n))
                                : std::string("error ") + std::to_string(errorCode);
        AError->Offset = errorOffset;
      }
      return false;
    }
    FContext = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(FContext, MatchLimit);
    pcre2_set_depth_limit(FContext, DepthLimit);
    pcre2_set_heap_limit(FContext, HeapLimitKiB);
    if (JitEnabled && pcre2_jit_compile(FCode, PCRE2_JIT_COMPLETE) == 0) {
      FJitStack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
      if (FJitStack) pcre2_jit_stack_assign(FContext, nullptr, FJitStack);
    }
    FMatchData = pcre2_match_data_create_from_pattern(FCode, nullptr);
    return FMatchData != nullptr;
  }

  // True for a match and for a match that failed; a pass that failed too often stops trying.
  bool Matches(std::string_view ASubject) {
    if (FFailures >= FailuresPerPass) return true;
    const int rc = pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(ASubject.data()), ASubject.size(), 0, 0,
                               FMatchData, FContext);
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    ++FFailures;
    return true;
  }
  void StartPass() { FFailures = 0; }

 private:
  pcre2_code* FCode = nullptr;
  pcre2_match_context* FContext = nullptr;
  pcre2_jit_stack* FJitStack = nullptr;
  pcre2_match_data* FMatchData = nullptr;
  int FFailures = 0;
};

TQueueFilter::TQueueFilter() = default;
TQueueFilter::~TQueueFilter() = default;
TQueueFilter::TQueueFilter(TQueueFilter&&) noexcept = default;
TQueueFilter& TQueueFilter::operator=(TQueueFilter&&) noexcept = default;

namespace {

bool IsBlank(std::string_view AText) {
  return std::all_of(AText.begin(), AText.end(), [](char C) { return static_cast<unsigned char>(C) <= ' '; });
}

}  // namespace

bool TQueueFilter::SetOptions(const TQueueFilterOptions& AOptions, TQueueFilterError* AError) {
  std::unique_ptr<TMatcher> matcher;
  if (!AOptions.Text.empty()) {
    matcher = std::make_unique<TMatcher>();
    if (!matcher->Compile(AOptions.Text, AOptions.RegularExpression && !IsBlank(AOptions.Text), AError)) {
      // The search in force stays; the kind and the digest option still follow.
      FOptions.Kind = AOptions.Kind;
      FOptions.SearchDigests = AOptions.SearchDigests;
      return false;
    }
  }
  FOptions = AOptions;
  FMatcher = std::move(matcher);
  return true;
}

bool TQueueFilter::UsesRegularExpression() const {
  return FOptions.RegularExpression && !FOptions.Text.empty() && !IsBlank(FOptions.Text);
}

const std::string& TQueueFilter::SearchedPath(const TNxFileHashInfo& AInfo) {
  return AInfo.FileName().empty() ? AInfo.FileCaption() : AInfo.FileName();
}

bool TQueueFilter::KindPasses(const TNxFileHashInfo& AInfo) const {
  switch (FOptions.Kind) {
    case qfkInvalids: return AInfo.GetDigestsMatchStatus() == fdmContainsUnmatch;
    case qfkErrors: return AInfo.HasErrors();
    case qfkAll: break;
  }
  return true;
}

bool TQueueFilter::SearchPasses(const TNxFileHashInfo& AInfo) {
  if (!FMatcher) return true;
  if (FMatcher->Matches(SearchedPath(AInfo))) return true;
  if (!FOptions.SearchDigests || !AInfo.Digests()) return false;
  static constexpr char Hex[] = "0123456789ABCDEF";
  char text[256];
  for (const INxDigest& digest : *AInfo.Digests()) {
    if (!digest) continue;
    const TNxBytes& value = digest->Value();
    if (value.empty() || value.size() * 2 > sizeof text) continue;
    std::size_t n = 0;
    for (const std::uint8_t b : value) {
      text[n++] = Hex[b >> 4];
      text[n++] = Hex[b & 15];
    }
    if (FMatcher->Matches(std::string_view(text, n))) return true;
  }
  return false;
}

bool TQueueFilter::Passes(const TNxFileHashInfo& AInfo) {
  // One record on its own is a pass of its own: earlier failures do not decide it.
  if (FMatcher) FMatcher->StartPass();
  return KindPasses(AInfo) && SearchPasses(AInfo);
}

void TQueueFilter::Apply(std::span<TNxFileHashInfo* const> ARecords, std::vector<TNxFileHashInfo*>& AVisible) {
  AVisible.clear();
  AVisible.reserve(ARecords.size());
  if (FMatcher) FMatcher->StartPass();
  for (TNxFileHashInfo* info : ARecords)
    if (info && KindPasses(*info) && SearchPasses(*info)) AVisible.push_back(info);
  if (FMatcher) FMatcher->StartPass();
}

void TQueueFilter::Apply(const TNxFileHashList& AFiles, std::vector<TNxFileHashInfo*>& AVisible) {
  AVisible.clear();
  AVisible.reserve(static_cast<std::size_t>(AFiles.Count()));
  if (FMatcher) FMatcher->StartPass();
  for (TNxFileHashInfo* info : AFiles)
    if (KindPasses(*info) && SearchPasses(*info)) AVisible.push_back(info);
  if (FMatcher) FMatcher->StartPass();
}

TQueueFilterCaptions QueueFilterCaptions(int ACount, const TNxFileHashListStatistics& AStatistics,
                                         const TNlsManager& ATexts) {
  TQueueFilterCaptions captions;
  captions.All = ATexts.GetFormattedString(StrFilterAllCount, {ACount});
  captions.Invalids = AStatistics.NoMatch > 0 ? ATexts.GetFormattedString(StrFilterInvalidsCount, {AStatistics.NoMatch})
                                              : ATexts.GetString(StrFilterInvalids);
  captions.Errors = AStatistics.Errors > 0 ? ATexts.GetFormattedString(StrFilterErrorsCount, {AStatistics.Errors})
                                           : ATexts.GetString(StrFilterError);
  return captions;
}

std::string QueueFilterMenuCaption(TQueueFilterKind AKind, const TNlsManager& ATexts) {
  switch (AKind) {
    case qfkInvalids: return ATexts.GetString(StrShowInvalids);
    case qfkErrors: return ATexts.GetString(StrShowErrors);
    case qfkAll: break;
  }
  return ATexts.GetString(StrShowAll);
}
