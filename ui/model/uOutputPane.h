#pragma once
// The output pane below the queue, without a window: the presentation text of the
// selected visible records, the highlighter's tokens over that text (file-name headers,
// algorithm names and signs, digests), and the styles of the lines the editor control is
// about to show, so that it keeps plain text and styles only what is seen.
//
// The text, per record that has at least one digest:
//   "< " full path " >"
//   "  " algorithm display name ": " digest in the display form   (one line per digest)
//   ""                                                            (an empty line)
// Lines end with CR LF.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uFileHashInfo.h"

// Where a record's block starts in the pane's text: its header's line (0-based).
struct TOutputBlock {
  const TNxFileHashInfo* Record = nullptr;
  std::size_t FirstLine = 0;
  friend bool operator==(const TOutputBlock&, const TOutputBlock&) = default;
};

// The pane's text for AItems: the selected visible records in view order. ABlocks, when
// given, receives each shown record's block in text order.
std::string BuildOutputText(std::span<TNxFileHashInfo* const> AItems, TNxDigestOutputType AForm,
                            std::vector<TOutputBlock>* ABlocks = nullptr);

// The first line to show after a rebuild from AOld to ANew when AOldFirstLine was the
// first line shown: the same line of the same record's block while that record is still
// shown (its line within the block clamped to the block), otherwise none. The records are
// compared by address only, so AOld may name records that are gone.
std::optional<std::size_t> KeptFirstLine(std::span<const TOutputBlock> AOld, std::span<const TOutputBlock> ANew,
                                         std::size_t AOldFirstLine);

// The highlighter's token kinds and the state it carries from one line to the next.
enum class TOutputTokenKind : std::uint8_t { tkDigest, tkFilename, tkIdentifier, tkKey, tkNull, tkSpace, tkUnknown };
using enum TOutputTokenKind;
enum class TOutputRange : std::uint8_t { rsUnKnown, rsEnclosedFilename, rsEnclosedDigest };
using enum TOutputRange;

struct TOutputToken {
  std::size_t Start = 0;   // byte offset in the text
  std::size_t Length = 0;  // bytes; a token never splits a UTF-8 sequence
  TOutputTokenKind Kind = tkUnknown;
  friend bool operator==(const TOutputToken&, const TOutputToken&) = default;
};

// The tokenizer over a whole text, the range carried across line ends:
// - inside a header (after "<"): one file-name token up to and including the next ">"
//   (the range ends there) or up to the line end (the range goes on to the next line);
// - NUL: null; LF, CR, CR LF: one space token; other characters up to the blank: one
//   space token over their run;
// - "-" or a letter: a word of "-", digits and ASCII letters, a keyword (algorithm name)
//   or an identifier;
// - ":": a digest token to the line end; "<": a one-character file-name token that opens
//   a header; anything else (digits, "/", other signs, each non-ASCII character): one
//   character of its own.
// So "SHA-512/224" is the keyword "SHA-512", "/" and the characters "2", "2", "4".
class TOutputScanner {
 public:
  explicit TOutputScanner(std::string_view AText, TOutputRange ARange = rsUnKnown) : FText(AText), FRange(ARange) {}
  // The next token; false at the end of the text.
  bool Next(TOutputToken& AToken);
  TOutputRange Range() const { return FRange; }

 private:
  std::string_view FText;
  std::size_t FPos = 0;
  TOutputRange FRange;
};
std::vector<TOutputToken> TokenizeOutput(std::string_view AText);

// The highlighter's keywords, ASCII case ignored: CRC-32, CRC-64, MD5, RIPEMD-160, SHA-1,
// SHA-224, SHA-256, SHA-384, SHA-512, SHA-512/224, SHA-512/256 (the last two can never
// come out of the scanner whole, since "/" ends a word).
bool IsOutputKeyword(std::string_view AWord);
inline constexpr std::string_view OutputKeywordList =
    "CRC-32,CRC-64,MD5,RIPEMD-160,SHA-1,SHA-224,SHA-256,SHA-384,SHA-512,SHA-512/224,SHA-512/256";

// How a token looks: file names in the system's hot-light colour, identifiers, keywords
// and other signs bold, digests and blanks plain.
enum class TOutputStyle : std::uint8_t { osPlain, osFileName, osBold };
using enum TOutputStyle;
TOutputStyle OutputTokenStyle(TOutputTokenKind AKind);

// The system's classic hot-light blue (0xRRGGBB), for where its own colour cannot be read.
inline constexpr std::uint32_t ClassicHotLight = 0x0066CC;

// The file-name colour for a pane with background ABackground (both 0xRRGGBB): the
// system's hot-light colour, unless it is too faint to read there (a contrast ratio below
// 3:1, as some themes and Wine's default set it), then the classic hot-light blue.
std::uint32_t ReadableFileNameColor(std::uint32_t AHotLight, std::uint32_t ABackground);

// The styles of one line of the pane's text, its line end included: one TOutputStyle per
// byte appended to AStyles, scanned from ARange, which becomes the range the next line
// starts in. Line by line from the first line in rsUnKnown, this styles exactly as the
// tokens of the whole text do, so a control can style only the lines it shows.
void StyleOutputLine(std::string_view ALine, TOutputRange& ARange, std::string& AStyles);
