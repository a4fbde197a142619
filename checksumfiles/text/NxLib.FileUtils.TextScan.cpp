/*
 * Implements the line scanner and the encoding guesser, which are both fed consecutive pieces of a
 * file along with each piece's file offset. The scanner keeps a running line start and records a
 * line's offset and byte length whenever a NUL, LF or CR unit ends it. Bytes of a multi-byte unit
 * are carried over between pieces. The guesser keeps a four-byte window so that units straddling
 * two pieces are still checked, and it drops each candidate encoding as soon as a byte contradicts
 * it.
 */
#include "NxLib.FileUtils.TextScan.h"

#include "uBytes.h"

namespace {

bool IsHighSurrogate(std::uint32_t AUnit) { return AUnit >= 0xD800 && AUnit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t AUnit) { return AUnit >= 0xDC00 && AUnit <= 0xDFFF; }

}  // namespace

int TextUnitSize(TTextEncoding AEncoding) {
  switch (AEncoding) {
    case teUTF16LE:
    case teUTF16BE: return 2;
    case teUTF32LE:
    case teUTF32BE: return 4;
    default: return 1;
  }
}

TNxLineScanner::TNxLineScanner(TTextEncoding AEncoding, std::int64_t AStart, TNxTextFileReaderOptions AOptions)
    : FStart(AStart),
      FLineStart(AStart),
      FNext(AStart),
      FOptions(AOptions),
      FUnitSize(TextUnitSize(AEncoding)),
      FBigEndian(AEncoding == teUTF16BE || AEncoding == teUTF32BE) {}

bool TNxLineScanner::Feed(const std::uint8_t* AData, std::size_t ASize, std::int64_t AOffset) {
  std::size_t i = 0;
  // A piece lying wholly before the start is skipped; otherwise scanning begins at the start. For
  // example, with start 3 (behind a UTF-8 mark) and a piece at offset 0, i becomes 3.
  if (AOffset < FStart) {
    if (static_cast<std::uint64_t>(FStart - AOffset) >= ASize) return !FEnded;
    i = static_cast<std::size_t>(FStart - AOffset);
  }
  if (FUnitSize == 1) {
    if (FEnded || i >= ASize) return !FEnded;
    // Only NUL, LF and CR end lines: the bytes between them are passed over in a tight
    // loop, not one call each (a file of 16 MiB went through 16 million).
    for (; i < ASize && !FEnded; ++i) {
      const std::uint8_t b = AData[i];
      if (b != 0 && b != 10 && b != 13) {
        FPreviousCR = false;
        continue;
      }
      Unit(b, AOffset + static_cast<std::int64_t>(i));
    }
    // The tight loop calls Unit only for break bytes, so FNext is moved to the piece's end here;
    // Finish then records the trailing line up to it.
    FNext = AOffset + static_cast<std::int64_t>(i);
    return !FEnded;
  }
  for (; i < ASize && !FEnded; ++i) {
    const std::int64_t offset = AOffset + static_cast<std::int64_t>(i);
    // Bytes collect until a unit is full, even across pieces. The unit's offset is that of its
    // first byte: with UTF-16, bytes at 4 and 5 make a unit at 4.
    FPartial[FPartialSize++] = AData[i];
    if (FPartialSize < FUnitSize) continue;
    FPartialSize = 0;
    std::uint32_t unit;
    if (FUnitSize == 2)
      unit = FBigEndian ? LoadBE<std::uint16_t>(FPartial) : LoadLE<std::uint16_t>(FPartial);
    else
      unit = FBigEndian ? LoadBE<std::uint32_t>(FPartial) : LoadLE<std::uint32_t>(FPartial);
    Unit(unit, offset - FUnitSize + 1);
  }
  return !FEnded;
}

void TNxLineScanner::Unit(std::uint32_t AUnit, std::int64_t AOffset) {
  FNext = AOffset + FUnitSize;
  const bool keepEmpty = !FOptions.Contains(tfoIgnoreEmptyLines);
  switch (AUnit) {
    case 0:
      Record(AOffset, false);
      // The line before the NUL is recorded only if it is non-empty.
      if (!FOptions.Contains(tfoTreatNullCharsAsNewLines)) {
        FEnded = true;
        return;
      }
      FPreviousCR = false;
      break;
    case 10:
      // Behind a CR the line has already ended: CR LF is one break.
      if (FPreviousCR)
        FPreviousCR = false;
      else
        Record(AOffset, keepEmpty);
      break;
    case 13:
      Record(AOffset, keepEmpty);
      FPreviousCR = true;
      break;
    default: FPreviousCR = false; return;
  }
  // Only break units reach here, so the next line starts just behind the break.
  FLineStart = FNext;
}

void TNxLineScanner::Record(std::int64_t AEnd, bool AKeepEmpty) {
  const std::int64_t length = AEnd - FLineStart;
  if (length == 0 && !AKeepEmpty) return;
  // The 32-bit casts hold only because the reader refuses files above the int32 maximum.
  FLines.push_back({static_cast<std::int32_t>(FLineStart), static_cast<std::int32_t>(length)});
  if (length > FMaxLength) FMaxLength = static_cast<std::int32_t>(length);
}

void TNxLineScanner::Finish() {
  if (FEnded) return;
  FEnded = true;
  // With neither option, "a\n" also yields a final empty line, since FNext equals FLineStart at 2.
  const bool keepEmpty = !FOptions.Contains(tfoIgnoreLastLineIfEmpty) && !FOptions.Contains(tfoIgnoreEmptyLines);
  Record(FNext, keepEmpty);
}

bool TNxEncodingGuess::TSurrogates::Next(std::uint16_t AUnit) {
  // A high surrogate must be followed by a low one, and a lone low surrogate is broken. A high
  // surrogate left pending at the end is not reported.
  if (PendingHigh) {
    PendingHigh = false;
    return IsLowSurrogate(AUnit);
  }
  if (IsHighSurrogate(AUnit)) {
    PendingHigh = true;
    return true;
  }
  return !IsLowSurrogate(AUnit);
}

TNxEncodingGuess::TNxEncodingGuess(TTextEncodings ACandidates, std::int64_t AStart, std::int64_t ASize,
                                   bool AWholeText)
    : FCandidates(ACandidates.Exclude(teUnknown)),
      FStart(AStart),
      FLimit16(AWholeText ? ASize - 1 : ASize - 2),
      FLimit32(AWholeText ? ASize - 3 : ASize - 4) {}

bool TNxEncodingGuess::Feed(const std::uint8_t* AData, std::size_t ASize, std::int64_t AOffset) {
  const bool wide = FCandidates.Contains(teUTF16LE) || FCandidates.Contains(teUTF16BE) ||
                    FCandidates.Contains(teUTF32LE) || FCandidates.Contains(teUTF32BE);
  for (std::size_t i = 0; i < ASize && !FCandidates.Empty(); ++i) {
    const std::int64_t offset = AOffset + static_cast<std::int64_t>(i);
    if (offset < FStart) continue;
    const std::uint8_t b = AData[i];
    if (b == 0) FCandidates.Exclude(teANSI);
    if (FCandidates.Contains(teUTF8) && !FUtf8.Feed(b)) FCandidates.Exclude(teUTF8);
    if (!wide) continue;
    const std::int64_t relative = offset - FStart;
    // The window is indexed by relative offset mod 4, so a UTF-16 unit sits at index 0 or 2. A
    // UTF-32 unit fills the whole window when relative % 4 is 3.
    FUnit[relative % 4] = b;
    if (relative % 2 == 1) Utf16Unit(offset - 1);
    if (relative % 4 == 3) Utf32Unit(offset - 3);
  }
  return !FCandidates.Empty();
}

void TNxEncodingGuess::Utf16Unit(std::int64_t AOffset) {
  if (AOffset >= FLimit16) return;
  const std::uint8_t* p = FUnit + (AOffset - FStart) % 4;
  const auto le = LoadLE<std::uint16_t>(p);
  // A zero unit reads the same in both byte orders, so both are dropped together.
  if (le == 0) {
    FCandidates.Exclude(teUTF16LE).Exclude(teUTF16BE);
    return;
  }
  if (FCandidates.Contains(teUTF16LE) && !FSurrogatesLE.Next(le)) FCandidates.Exclude(teUTF16LE);
  if (FCandidates.Contains(teUTF16BE) && !FSurrogatesBE.Next(LoadBE<std::uint16_t>(p))) FCandidates.Exclude(teUTF16BE);
}

void TNxEncodingGuess::Utf32Unit(std::int64_t AOffset) {
  if (AOffset >= FLimit32) return;
  const auto le = LoadLE<std::uint32_t>(FUnit);
  if (le == 0) {
    FCandidates.Exclude(teUTF32LE).Exclude(teUTF32BE);
    return;
  }
  // Values beyond U+10FFFF or in the surrogate range cannot be UTF-32 code points.
  auto invalid = [](std::uint32_t AUnit) { return AUnit > 0x10FFFF || (AUnit >= 0xD800 && AUnit <= 0xDFFF); };
  if (invalid(le)) FCandidates.Exclude(teUTF32LE);
  if (invalid(LoadBE<std::uint32_t>(FUnit))) FCandidates.Exclude(teUTF32BE);
}
