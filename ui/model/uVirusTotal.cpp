/*
 * Builds the bytes of the report and upload requests, reads the service's JSON answers, and maps
 * task messages to what the dialog shows. Both readers go through ResponseCode and then
 * ErrorForCode, so a malformed answer or a negative code becomes a message before any member is
 * read. ReadVTJson then fills a TVTRequestResult, ReadScanJson a permalink. An upload body is
 * VTMultipartHead, the file's bytes and VTMultipartTail in that order, sent under the header from
 * VTMultipartContentTypeHeader, all sharing VTBoundary.
 */
#include "uVirusTotal.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "NxLib.Json2.h"
#include "uPathNames.h"
#include "uSearchOnline.h"
#include "uSettingsStore.h"
#include "uText.h"

namespace {

const char* const Crlf = "\r\n";

// Only A to Z are folded; every other byte, including those of UTF-8 sequences, compares as it is.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessNoCase(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

// The root object of an answer and its "response_code"; nullopt when the answer is not
// one (empty, not JSON, no object, no numeric code).
std::optional<std::int64_t> ResponseCode(std::string_view AData, INxJsonValue& ARoot) {
  // An oversized body is refused before parsing, so no more than VTMaxResponseBody bytes ever
  // reach the parser.
  if (AData.empty() || AData.size() > VTMaxResponseBody) return std::nullopt;
  try {
    ARoot = TNxJson::Parse(AData);
  } catch (...) {  // any scanner or parser failure: not an answer of the service
    return std::nullopt;
  }
  if (!ARoot || !ARoot->IsObject()) return std::nullopt;
  const INxJsonValue code = ARoot->GetValues("response_code");
  if (!code || !code->IsNumber()) return std::nullopt;
  // Far outside the codes the service uses, whatever the number says.
  const TNxJsonNumber value = code->AsNumber();
  // Written as a negated range so that a value for which neither comparison holds is refused too;
  // AsInteger is reached only for numbers within a billion of zero.
  if (!(value > -1e9L && value < 1e9L)) return std::nullopt;
  return code->AsInteger();
}

// -2 is queued, -1 a bad key, 0 an unknown resource, and any other negative code unparsable; a
// positive code gives nullopt, meaning the answer carries data to read.
std::optional<std::uint16_t> ErrorForCode(std::int64_t ACode) {
  if (ACode == -2) return VTMsg::InQueue;
  if (ACode == -1) return VTMsg::InvalidKey;
  if (ACode == 0) return VTMsg::NotFound;
  if (ACode < 0) return VTMsg::Unparsable;
  return std::nullopt;
}

// A missing or non-string member reads as empty, so an absent optional field never fails a parse.
std::string StringMember(const INxJsonValue& AObject, std::string_view AName) {
  const INxJsonValue value = AObject->GetValues(AName);
  return value && value->IsString() ? value->AsString() : std::string();
}

}  // namespace

std::optional<TVTQueryDigest> VTQueryDigest(const TNxFileHashInfo& AInfo) {
  // Returns at the first hash the item has in the order SHA-256, SHA-1, MD5, with both hex cases
  // of that same digest.
  if (!AInfo.Digests()) return std::nullopt;
  for (const TNxHash hash : {hshSha256, hshSha1, hshMd5})
    if (const INxDigest digest = AInfo.GetDigest(hash))
      return TVTQueryDigest{hash, digest->AsString(dotHexUpperCase), digest->AsString(dotHexLowerCase)};
  return std::nullopt;
}

bool VTUploadAllowed(const TNxFileHashInfo& AInfo) {
  // Both the block size and the offset must be zero or below; the size limit is inclusive, so a
  // file of exactly VTUploadLimit bytes may go.
  return AInfo.BlockSize() <= 0 && AInfo.Offset() <= 0 && AInfo.FileSize() <= VTUploadLimit;
}

bool VTUploadNeedsConsent() { return Settings()->VirusTotalConfirmUpload(); }

bool VTTakeUploadAnswer(bool AUpload, bool ADoNotAskAgain) {
  // The setting is written and saved only when it actually changes: a yes with the box ticked
  // while consent is still being asked.
  if (AUpload && ADoNotAskAgain && Settings()->VirusTotalConfirmUpload()) {
    Settings()->SetVirusTotalConfirmUpload(false);
    SaveSettings();
  }
  return AUpload;
}

std::string VTReportBody(std::string_view ADigest, std::string_view AKey) {
  return "resource=" + PercentEncode(ADigest) + "&apikey=" + PercentEncode(AKey);
}

std::string VTMultipartHead(std::string_view AKey, std::string_view AFileName, std::string_view AContentType) {
  std::string head;
  // Each part opens with "--" and the boundary, and an empty line separates a part's headers from
  // its content; the head ends after the file part's headers, so the file's bytes follow directly.
  head.append("--").append(VTBoundary).append(Crlf);
  head.append("Content-Disposition: form-data; name=\"apikey\"").append(Crlf);
  head.append(Crlf);
  head.append(AKey).append(Crlf);
  head.append("--").append(VTBoundary).append(Crlf);
  head.append("Content-Disposition: form-data; name=\"file\"; filename=\"").append(AFileName).append("\"").append(Crlf);
  head.append("Content-Type: ").append(AContentType).append(Crlf);
  head.append(Crlf);
  return head;
}

// The leading CR LF ends the file's bytes; "--" after the boundary closes the whole body.
std::string VTMultipartTail() { return std::string(Crlf) + "--" + VTBoundary + "--" + Crlf; }

std::string VTMultipartContentTypeHeader() {
  return std::string("Content-Type: multipart/form-data; boundary=") + VTBoundary;
}

std::string VTUploadFileName(std::string_view APath) {
  std::string name(ExtractFileNamePart(APath, psWindows));
  for (char& c : name)
    if (c == '"' || c == '\r' || c == '\n') c = '_';
  return name;
}

std::string DetectContentType(std::string_view AFirstBytes) {
  struct TSignature {
    std::string_view Bytes;
    const char* Type;
  };
  using namespace std::string_view_literals;
  static constexpr std::array<TSignature, 9> Signatures = {{
      {"\x42\x4D"sv, "image/bmp"},
      {"\x4D\x5A"sv, "application/x-msdownload"},
      {"\x1F\x8B"sv, "application/x-gzip"},
      {"\xFF\xD8"sv, "image/jpeg"},
      {"\x37\x7A\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"},
      {"\xED\xAB\xEE\xDB"sv, "application/x-rpm"},
      {"\x50\x4B\x03\x04"sv, "application/zip"},
      {"\x52\x61\x72\x21"sv, "application/x-rar"},
      {"\x89\x50\x4E\x47\x0D\x0A\x1A\x0A"sv, "image/png"},
  }};
  // Signatures are tried in table order and the first matching prefix wins; input shorter than
  // every signature, or empty, falls through to the generic type.
  for (const TSignature& signature : Signatures)
    if (AFirstBytes.starts_with(signature.Bytes)) return signature.Type;
  return "application/octet-stream";
}

std::string DetectContentType(TNxStream& AStream) {
  // The position is remembered and restored afterwards, so sniffing up to eight bytes here does
  // not move where the upload starts reading.
  const std::int64_t position = AStream.Seek(0, soCurrent);
  char buffer[8] = {};
  std::int64_t got = 0;
  // Loops because a read may return fewer bytes than asked; a zero or negative count ends it, and
  // only the bytes actually read are examined.
  while (got < static_cast<std::int64_t>(sizeof buffer)) {
    const std::int64_t n = AStream.Read(buffer + got, static_cast<std::int64_t>(sizeof buffer) - got);
    if (n <= 0) break;
    got += n;
  }
  AStream.Seek(position, soBeginning);
  return DetectContentType(std::string_view(buffer, static_cast<std::size_t>(got)));
}

int VTUploadPercent(std::int64_t ASent, std::int64_t AFileSize) {
  // Example: 512 of 1000 bytes gives llround(51.2) = 51; a sent count at or past the size gives
  // 100 without dividing.
  if (AFileSize <= 0 || ASent <= 0) return 0;
  if (ASent >= AFileSize) return 100;
  return static_cast<int>(std::llround(static_cast<double>(ASent) * 100.0 / static_cast<double>(AFileSize)));
}

std::uint16_t ReadVTJson(std::string_view AData, std::unique_ptr<TVTRequestResult>& AResult) {
  // Cleared first, so every return other than Report leaves AResult empty.
  AResult.reset();
  INxJsonValue root;
  const std::optional<std::int64_t> code = ResponseCode(AData, root);
  if (!code) return VTMsg::Unparsable;
  if (const auto error = ErrorForCode(*code)) return *error;
  auto result = std::make_unique<TVTRequestResult>();
  result->FPermalink = StringMember(root, "permalink");
  result->FReportDate = StringMember(root, "scan_date");
  const INxJsonValue scans = root->GetValues("scans");
  if (scans && scans->IsObject()) {
    // Entries whose value is not an object are skipped; an engine counts as a detection only with
    // a boolean true "detected", not a string or a number.
    for (const auto& [name, value] : scans->ObjectPairEnumerator()) {
      if (!value || !value->IsObject()) continue;
      result->FDicVirusTotal.push_back({name, StringMember(value, "result")});
      const INxJsonValue detected = value->GetValues("detected");
      if (detected && detected->IsBoolean() && detected->AsBoolean()) ++result->FPosCount;
    }
  }
  // stable_sort keeps the answer's own order for names equal but for case, such as "abc" and
  // "ABC".
  std::stable_sort(result->FDicVirusTotal.begin(), result->FDicVirusTotal.end(),
                   [](const TAVInfo& A, const TAVInfo& B) { return LessNoCase(A.FAV, B.FAV); });
  AResult = std::move(result);
  return VTMsg::Report;
}

std::uint16_t ReadScanJson(std::string_view AData, std::string& APermalink) {
  APermalink.clear();
  INxJsonValue root;
  const std::optional<std::int64_t> code = ResponseCode(AData, root);
  if (!code) return VTMsg::Unparsable;
  if (const auto error = ErrorForCode(*code)) return *error;
  const INxJsonValue link = root->GetValues("permalink");
  // A queued scan is followed by its link: one without a link is no answer to act on.
  if (!link || !link->IsString() || link->AsString().empty()) return VTMsg::Unparsable;
  APermalink = link->AsString();
  return VTMsg::ScanQueued;
}

bool IsVirusTotalLink(std::string_view AUrl) {
  constexpr std::string_view scheme = "https://";
  // The length test demands at least one character after the scheme; the scheme itself is compared
  // without case.
  if (AUrl.size() <= scheme.size() || !SameTextAscii(AUrl.substr(0, scheme.size()), scheme)) return false;
  const std::string_view rest = AUrl.substr(scheme.size());
  // The host runs up to the first '/', '?' or '#', so a user name or a port stays inside it and
  // fails the host comparison below.
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (!SameTextAscii(host, VTApiHost) && !SameTextAscii(host, "virustotal.com")) return false;
  constexpr std::string_view allowed = "-._~:/?#[]@!$&()*+,;=%";
  // Every character after the scheme must be an ASCII letter or digit or be in the allowed set; a
  // space, quote, backslash or any byte above 127 rejects the link.
  return std::all_of(rest.begin(), rest.end(), [&](char C) {
    const bool alnum = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
    return alnum || allowed.find(C) != std::string_view::npos;
  });
}

std::string VTLatestReportUrl(std::string_view ALowerHex) {
  return "https://www.virustotal.com/latest-report.html?resource=" + PercentEncode(ALowerHex);
}

TVTReaction VTReaction(std::uint16_t AMsgID, bool AUploadAllowed) {
  using enum TVTButton;
  using enum TVTColour;
  switch (AMsgID) {
    // Each case gives a text id, the button offered and the colour; NoRequest and Incomplete share
    // one reaction. Upload is offered on NotFound only for an item that may go up, and unlisted
    // messages get the default reaction, with Known false.
    case VTMsg::Connecting: return {555, vbNone, vcNormal, true};
    case VTMsg::Downloading: return {556, vbNone, vcNormal, true};
    case VTMsg::Parsing: return {557, vbNone, vcNormal, true};
    case VTMsg::UploadSent: return {659, vbNone, vcNormal, true};
    case VTMsg::Canceled: return {558, vbRetry, vcNormal, true};
    case VTMsg::NoRequest:
    case VTMsg::Incomplete: return {559, vbRetry, vcError, true};
    case VTMsg::Unparsable: return {560, vbNone, vcError, true};
    case VTMsg::InvalidKey: return {561, vbNone, vcError, true};
    case VTMsg::RateExceeded: return {562, vbRetry, vcError, true};
    case VTMsg::NotFound: return {563, AUploadAllowed ? vbUpload : vbNone, vcNormal, true};
    case VTMsg::InQueue: return {619, vbRetry, vcError, true};
    default: return {};
  }
}

TVTStatus VTStatus(std::int32_t APosCount, std::size_t AEngines) {
  TVTStatus status;
  status.Detected = std::to_string(APosCount);
  status.Total = std::to_string(AEngines);
  // Example: 3 of 70 engines gives llround(4.29) = 4; with no engines the percentage is 0 instead
  // of a division by zero.
  const long long percent =
      AEngines == 0 ? 0 : std::llround(static_cast<double>(APosCount) * 100.0 / static_cast<double>(AEngines));
  status.Percent = std::to_string(percent);
  // A positive detection count marks the status as not clean; zero or a negative count reads as
  // clean.
  status.Clean = APosCount <= 0;
  return status;
}

std::string VTResultText(const TAVInfo& AInfo) { return AInfo.FAVResult.empty() ? "-" : AInfo.FAVResult; }

std::string VTCopyText(const std::vector<const TAVInfo*>& ARows) {
  std::string text;
  for (const TAVInfo* row : ARows) {
    // The separator goes between rows only, so no CR LF trails the text and an empty selection
    // gives an empty string.
    if (!text.empty()) text += Crlf;
    text += row->FAV + ": " + VTResultText(*row);
  }
  return text;
}
