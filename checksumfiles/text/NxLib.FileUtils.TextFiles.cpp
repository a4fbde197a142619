#include "NxLib.FileUtils.TextFiles.h"

#include <algorithm>
#include <limits>
#include <new>
#include <span>
#include <vector>

#include "NxLib.FileMapping.h"

namespace {

constexpr std::int64_t MostViewBytes = std::int64_t{1} << 30;

// A file read through views of a fixed size: consecutive pieces for the passes over the
// whole text, and single ranges (which may cross views) for the lines.
class TMappedText {
 public:
  TMappedText(const std::string& AFileName, std::int64_t AViewSize)
      : FFile(std::make_shared<TNxFileHandle>(AFileName, NX_GENERIC_READ, NX_FILE_SHARE_READ, NX_OPEN_EXISTING,
                                              NX_FILE_ATTRIBUTE_NORMAL | NX_FILE_FLAG_SEQUENTIAL_SCAN)),
        FViewSize(AViewSize) {
    if (FFile->IsHandleValid()) FSize = FFile->GetFileSize();
  }

  bool IsOpen() const { return FSize >= 0; }
  std::int64_t Size() const { return FSize; }

  // Maps the file and makes its first view.
  bool Map() {
    FMap = FFile->CreateMap(NX_PAGE_READONLY);
    return FMap && FMap->IsHandleValid() && ViewAt(0);
  }

  // The first bytes of the file (at most four), from the first view.
  std::span<const std::uint8_t> Head() {
    const TNxFileMapView* view = ViewAt(0);
    if (!view) return {};
    return {view->GetBaseAddress(), static_cast<std::size_t>(std::min<std::int64_t>(4, FSize))};
  }

  // Hands [AFrom, FSize) to AVisit(data, size, offset) piece by piece until it returns
  // false. A view that cannot be made ends the walk early.
  template <typename TVisit>
  void Walk(std::int64_t AFrom, TVisit&& AVisit) {
    for (std::int64_t pos = AFrom; pos < FSize;) {
      const TNxFileMapView* view = ViewAt(pos);
      if (!view) return;
      const std::int64_t count = std::min(view->GetOffset() + static_cast<std::int64_t>(view->GetSize()), FSize) - pos;
      if (!AVisit(view->MapOffsetToViewPointer(pos), static_cast<std::size_t>(count), pos)) return;
      pos += count;
    }
  }

  // ACount bytes from AOffset in AData: where one view holds them all, in that view, else
  // copied to ABuffer. False when a view cannot be made.
  bool Bytes(std::int64_t AOffset, std::size_t ACount, std::uint8_t* ABuffer, const std::uint8_t*& AData) {
    AData = ABuffer;
    if (ACount == 0) return true;
    const TNxFileMapView* view = ViewAt(AOffset);
    if (view && AOffset + static_cast<std::int64_t>(ACount) <= view->GetOffset() + static_cast<std::int64_t>(view->GetSize())) {
      AData = view->MapOffsetToViewPointer(AOffset);
      return true;
    }
    return Copy(AOffset, ACount, ABuffer);
  }

  // Copies ACount bytes from AOffset; false when a view cannot be made.
  bool Copy(std::int64_t AOffset, std::size_t ACount, std::uint8_t* ADest) {
    while (ACount > 0) {
      const TNxFileMapView* view = ViewAt(AOffset);
      if (!view) return false;
      const auto available =
          static_cast<std::size_t>(view->GetOffset() + static_cast<std::int64_t>(view->GetSize()) - AOffset);
      const std::size_t n = std::min(available, ACount);
      std::copy_n(view->MapOffsetToViewPointer(AOffset), n, ADest);
      AOffset += static_cast<std::int64_t>(n);
      ADest += n;
      ACount -= n;
    }
    return true;
  }

 private:
  const TNxFileMapView* ViewAt(std::int64_t AOffset) {
    if (FView && FView->InRange(AOffset)) return FView.get();
    FView = FMap ? FMap->CreateView(static_cast<std::size_t>(FViewSize), AOffset) : nullptr;
    if (FView && !FView->IsValid()) FView.reset();
    return FView.get();
  }

  INxFileHandle FFile;
  INxFileMap FMap;
  INxFileMapView FView;
  std::int64_t FViewSize;
  std::int64_t FSize = -1;
};

TTextEncodings Narrow(TMappedText& AText, TTextEncodings ACandidates, std::int64_t AStart, bool AWholeText) {
  TNxEncodingGuess guess(ACandidates, AStart, AText.Size(), AWholeText);
  if (guess.Remaining().Empty()) return {};
  AText.Walk(AStart, [&](const std::uint8_t* AData, std::size_t ASize, std::int64_t AOffset) {
    return guess.Feed(AData, ASize, AOffset);
  });
  return guess.Remaining();
}

bool IsValidUtf8Text(TMappedText& AText) {
  TNxUtf8Test test;
  AText.Walk(0, [&](const std::uint8_t* AData, std::size_t ASize, std::int64_t) {
    for (std::size_t i = 0; i < ASize; ++i)
      if (!test.Feed(AData[i])) return false;
    return true;
  });
  return test.Valid();
}

// Bytes beyond 7 bits have no ASCII character: they read as '?'.
std::string DecodeAscii(std::span<const std::uint8_t> ABytes) {
  std::string out(ABytes.size(), '?');
  for (std::size_t i = 0; i < ABytes.size(); ++i)
    if (ABytes[i] < 0x80) out[i] = static_cast<char>(ABytes[i]);
  return out;
}

}  // namespace

TTextEncoding TNxTextFileInformation::GetPreferredTextEncoding() const {
  for (TTextEncoding e : {teUTF8, teUTF16LE, teUTF16BE, teUTF32LE, teUTF32BE, teANSI})
    if (FTextEncodings.Contains(e)) return e;
  return teUnknown;
}

TNxTextFileReader::TNxTextFileReader(std::int64_t ABufferSize)
    : FViewSize(ABufferSize <= 0 ? TNxFileMapView::Granularity()
                                 : TNxFileMapView::GetGranularBytesToMap(std::min(ABufferSize, MostViewBytes))) {}

bool TNxTextFileReader::GetFileInformation(const std::string& AFileName, INxTextFileInformation& AInformation,
                                           TTextEncodings AEncodings) const {
  try {
    return Inspect(AFileName, AInformation, AEncodings);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TNxTextFileReader::Inspect(const std::string& AFileName, INxTextFileInformation& AInformation,
                                TTextEncodings AEncodings) const {
  TMappedText text(AFileName, FViewSize);
  if (!text.IsOpen()) return false;
  if (text.Size() == 0) {
    AInformation = std::make_shared<TNxTextFileInformation>(TTextEncodings::AllReal(), false);
    return true;
  }
  if (!text.Map()) return false;

  std::size_t markSize = 0;
  const TTextEncoding marked = GetBytesBOMEncoding(text.Head(), markSize);
  if (marked != teUnknown) {
    const auto start = static_cast<std::int64_t>(markSize);
    if (Narrow(text, {marked}, start, true).Contains(marked)) {
      AInformation = std::make_shared<TNxTextFileInformation>(TTextEncodings{marked}, true);
      return true;
    }
    // A mark followed by text that breaks its encoding was no mark: guess without it.
    AEncodings.Exclude(marked);
  }
  AInformation = std::make_shared<TNxTextFileInformation>(Narrow(text, AEncodings, 0, false), false);
  return true;
}

bool TNxTextFileReader::ReadFile(const std::string& AFileName, const TNxTextFileReaderReadLineEvent& OnReadLine,
                                 TNxTextFileReaderOptions AOptions, const TNxTextFileReaderLineCountEvent& OnLineCount,
                                 const TNxTextFileReaderInformationEvent& OnFileInformation) {
  TNxTextFileReaderLineCountProc count;
  TNxTextFileReaderInformationProc information;
  if (OnLineCount) count = [&](int ACount, bool& AContinue) { OnLineCount(*this, ACount, AContinue); };
  if (OnFileInformation)
    information = [&](const INxTextFileInformation& AInfo, bool& AContinue) {
      OnFileInformation(*this, AInfo, AContinue);
    };
  return ReadFile(
      AFileName,
      [&](const std::string& ALine, bool& AContinue) {
        if (OnReadLine) OnReadLine(*this, ALine, AContinue);
      },
      AOptions, count, information);
}

bool TNxTextFileReader::ReadFile(const std::string& AFileName, const TNxTextFileReaderReadLineProc& OnReadLine,
                                 TNxTextFileReaderOptions AOptions, const TNxTextFileReaderLineCountProc& OnLineCount,
                                 const TNxTextFileReaderInformationProc& OnFileInformation) {
  // Line positions and the line buffer grow with the file: a file of a few huge lines or
  // of very many short ones can take more memory than a 32-bit process has.
  try {
    return Read(AFileName, OnReadLine, AOptions, OnLineCount, OnFileInformation);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TNxTextFileReader::Read(const std::string& AFileName, const TNxTextFileReaderReadLineProc& OnReadLine,
                             TNxTextFileReaderOptions AOptions, const TNxTextFileReaderLineCountProc& OnLineCount,
                             const TNxTextFileReaderInformationProc& OnFileInformation) {
  TMappedText text(AFileName, FViewSize);
  if (!text.IsOpen()) return false;
  const std::int64_t size = text.Size();
  if (size == 0) return true;
  // Line positions are 32-bit.
  if (size > std::numeric_limits<std::int32_t>::max() || !text.Map()) return false;

  std::size_t markSize = 0;
  TTextEncoding encoding = GetBytesBOMEncoding(text.Head(), markSize);
  const auto start = static_cast<std::int64_t>(markSize);
  if (encoding == teUnknown) {
    const bool utf8 = !AOptions.Contains(tfoDisableUtf8WithoutBomSupport) && IsValidUtf8Text(text);
    encoding = utf8 ? teUTF8 : teANSI;
  } else if (size > start && size < start + TextUnitSize(encoding)) {
    // A mark and less than one unit behind it: nothing to tell, nothing to read.
    return true;
  }

  bool go = true;
  if (OnFileInformation) {
    OnFileInformation(std::make_shared<TNxTextFileInformation>(TTextEncodings{encoding}, markSize > 0), go);
    if (!go) return true;
  }
  if (size == start) return true;

  TNxLineScanner scanner(encoding, start, AOptions);
  text.Walk(start, [&](const std::uint8_t* AData, std::size_t ASize, std::int64_t AOffset) {
    return scanner.Feed(AData, ASize, AOffset);
  });
  scanner.Finish();
  const std::vector<TLineInfo>& lines = scanner.Lines();
  if (OnLineCount) {
    OnLineCount(static_cast<int>(lines.size()), go);
    if (!go) return true;
  }

  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(scanner.MaxLineLength()));
  const bool ascii = AOptions.Contains(tfoDefaultToAscii);
  // UTF-8 and the ANSI code pages keep ASCII as it is: such a line is taken into the one
  // string that every line reuses, where decoding would make a string of its own (under
  // Wine each is a call to the system's heap, a million times for a large file).
  const bool asciiKept = encoding == teUTF8 || encoding == teANSI;
  std::string decoded;
  for (const TLineInfo& line : lines) {
    const auto length = static_cast<std::size_t>(line.Length);
    const std::uint8_t* data = nullptr;
    if (!text.Bytes(line.Offset, length, buffer.data(), data)) break;
    const std::span<const std::uint8_t> bytes(data, length);
    if (asciiKept && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t B) { return B < 0x80; }))
      decoded.assign(bytes.begin(), bytes.end());
    else
      decoded = encoding == teANSI && ascii ? DecodeAscii(bytes) : DecodeText(bytes, encoding);
    if (OnReadLine) OnReadLine(decoded, go);
    if (!go) break;
  }
  return true;
}
