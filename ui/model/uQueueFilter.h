#pragma once
// Filters and search of the queue, without a window: the one predicate that
// decides whether a record is shown, used alike for the full re-filter after a change of
// the filter, the search text or an option, and for the single record that completed or
// was cleared; and the captions of the three filter buttons.
//
// The predicate, in order:
// 1. Kind: Invalids keeps records with a mismatching digest, Errors records with errors.
// 2. With an empty search text that is all. Otherwise the record's full path is searched:
//    literally (case ignored the Unicode way, so "ä" finds "Ä") or, with the option on and
//    a text that is not blank, by a PCRE2 regular expression compiled from the text as
//    typed (caseless, ungreedy, UTF with invalid-UTF matching and Unicode properties).
// 3. When the path does not match and Search digests is on, each digest in its default
//    text form (upper-case hexadecimal) is searched the same way; a hit shows the record.
// A record hidden by the kind never reaches the search, so a digest hit cannot show a
// record that the active filter excludes. A match that fails (the match limit that keeps
// a catastrophic expression from freezing the window) counts as a match; after a few such
// failures in one pass, the rest of the pass counts as matching without trying.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "uFileHashList.h"
#include "uTextMatcher.h"

class TNlsManager;

// The filter buttons and the View menu's radio items, in their order.
enum class TQueueFilterKind : std::uint8_t { qfkAll, qfkInvalids, qfkErrors };
using enum TQueueFilterKind;

struct TQueueFilterOptions {
  TQueueFilterKind Kind = qfkAll;
  // The search box's text as typed; empty when the box is empty or shows its placeholder.
  std::string Text;
  bool SearchDigests = false;     // TSettings.SearchIncludeDigests
  bool RegularExpression = false;  // TSettings.SearchUseRegExp
  friend bool operator==(const TQueueFilterOptions&, const TQueueFilterOptions&) = default;
};

// Why a text did not compile: PCRE2's message and the offset (in bytes) it points at.
using TQueueFilterError = TNxTextMatchError;

class TQueueFilter {
 public:
  // Work limits of one match, and the number of failed matches after which one pass stops
  // trying the expression.
  static constexpr std::uint32_t MatchLimit = TNxTextMatcher::MatchLimit;
  static constexpr std::uint32_t DepthLimit = TNxTextMatcher::DepthLimit;
  static constexpr std::uint32_t HeapLimitKiB = TNxTextMatcher::HeapLimitKiB;
  static constexpr int FailuresPerPass = TNxTextMatcher::FailuresPerPass;

  TQueueFilter();
  ~TQueueFilter();
  TQueueFilter(TQueueFilter&&) noexcept;
  TQueueFilter& operator=(TQueueFilter&&) noexcept;
  TQueueFilter(const TQueueFilter&) = delete;
  TQueueFilter& operator=(const TQueueFilter&) = delete;

  // Takes new options and compiles the search once. When the regular expression does not
  // compile, the result is false (with the reason in AError when given) and the search in
  // force stays: a keystroke that makes the expression invalid changes no row, while a
  // change of the kind or of Search digests made meanwhile still applies with the last
  // valid search. Options() tells what is in force.
  bool SetOptions(const TQueueFilterOptions& AOptions, TQueueFilterError* AError = nullptr);
  const TQueueFilterOptions& Options() const { return FOptions; }
  // Something can be hidden: a kind other than All, or a search text.
  bool Active() const { return FOptions.Kind != qfkAll || !FOptions.Text.empty(); }
  // The regular expression is in use (the option is on and the text is not blank).
  bool UsesRegularExpression() const;

  // The predicate: shown or not. Not const: matching uses scratch space of the filter.
  bool Passes(const TNxFileHashInfo& AInfo);
  // The full re-filter: the records of ARecords (view order) that pass, in that order.
  void Apply(std::span<TNxFileHashInfo* const> ARecords, std::vector<TNxFileHashInfo*>& AVisible);
  // The same over the queue in queue order.
  void Apply(const TNxFileHashList& AFiles, std::vector<TNxFileHashInfo*>& AVisible);

  // The text searched for a record: its full path, else the name it was given.
  static const std::string& SearchedPath(const TNxFileHashInfo& AInfo);

 private:
  bool KindPasses(const TNxFileHashInfo& AInfo) const;
  bool SearchPasses(const TNxFileHashInfo& AInfo);

  TQueueFilterOptions FOptions;
  std::unique_ptr<TNxTextMatcher> FMatcher;  // null without a search text
};

// The three filter buttons' captions: "All (%s)" with the number of records; "Invalids"
// or "Invalids (%s)" with the mismatch count when above 0; "Error" or "Errors (%s)" with
// the error count when above 0.
struct TQueueFilterCaptions {
  std::string All;
  std::string Invalids;
  std::string Errors;
  friend bool operator==(const TQueueFilterCaptions&, const TQueueFilterCaptions&) = default;
};
TQueueFilterCaptions QueueFilterCaptions(int ACount, const TNxFileHashListStatistics& AStatistics,
                                         const TNlsManager& ATexts);
// The View menu's caption of a kind: "Show all", "Show invalids", "Show errors".
std::string QueueFilterMenuCaption(TQueueFilterKind AKind, const TNlsManager& ATexts);
