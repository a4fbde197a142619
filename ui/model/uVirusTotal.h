#pragma once
// The VirusTotal client without a connection: what the report and upload requests send,
// how their answers read, and what the dialog shows for each message of the request
// task. The Windows layer only moves these bytes through WinINet.
//
// The API key is a secret: it goes into the request bodies built here and nowhere else.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "NxLib.Stream.h"
#include "NxLib.Task.h"
#include "uFileHashInfo.h"

inline constexpr const char* VTRequestTaskName = "RequestVTReport";
inline constexpr const char* VTApiHost = "www.virustotal.com";
inline constexpr const char* VTReportPath = "/vtapi/v2/file/report";
inline constexpr const char* VTScanPath = "/vtapi/v2/file/scan";
inline constexpr const char* VTUserAgent = "Quorvex";
inline constexpr const char* VTBoundary = "---------------------------5IgfrklzI";
inline constexpr std::int64_t VTUploadLimit = 67108864;
inline constexpr std::size_t VTChunkSize = 1024;
// An answer larger than this is no report of ours; reading stops there.
inline constexpr std::size_t VTMaxResponseBody = 16u * 1024u * 1024u;

// Request types of the worker.
inline constexpr int VTRequestReport = 1;
inline constexpr int VTRequestUpload = 2;

// Messages of the request task, task to owner and owner to task.
namespace VTMsg {
inline constexpr std::uint16_t Connecting = 1;
inline constexpr std::uint16_t Downloading = 2;
inline constexpr std::uint16_t Parsing = 3;
inline constexpr std::uint16_t UploadBegins = 4;
inline constexpr std::uint16_t UploadProgress = 5;  // int64 percent
inline constexpr std::uint16_t UploadSent = 6;
inline constexpr std::uint16_t Canceled = 99;
inline constexpr std::uint16_t Report = 100;      // TVTRequestResult, owned by the receiver
inline constexpr std::uint16_t ScanQueued = 101;  // string: the scan's report page
inline constexpr std::uint16_t NoRequest = 0x8001;
inline constexpr std::uint16_t Incomplete = 0x8002;
inline constexpr std::uint16_t Unparsable = 0x8003;
inline constexpr std::uint16_t InvalidKey = 0x8004;
inline constexpr std::uint16_t RateExceeded = 0x8005;
inline constexpr std::uint16_t NotFound = 0x8006;
inline constexpr std::uint16_t UploadEmpty = 0x8007;
inline constexpr std::uint16_t UploadTooLarge = 0x8008;
inline constexpr std::uint16_t InQueue = 0x8009;
inline constexpr std::uint16_t Cancel = 1001;
}  // namespace VTMsg

// One engine's verdict; FAVResult is empty when the engine found nothing.
struct TAVInfo {
  std::string FAV;
  std::string FAVResult;
};

// A parsed report, as it travels from the task to the dialog.
class TVTRequestResult final : public TNxTaskObject {
 public:
  std::vector<TAVInfo> FDicVirusTotal;  // sorted by engine name, case ignored
  std::string FPermalink;
  std::string FReportDate;
  std::int32_t FPosCount = 0;
  std::vector<TAVInfo> ExtractVTDictionary() { return std::move(FDicVirusTotal); }
};

// The digest a report is asked for: the item's SHA-256, else SHA-1, else MD5.
struct TVTQueryDigest {
  TNxHash Hash;
  std::string UpperHex;
  std::string LowerHex;
};
std::optional<TVTQueryDigest> VTQueryDigest(const TNxFileHashInfo& AInfo);
// Whether the dialog offers an upload for the item: a whole file (the digest of a block
// is not the file's) of at most the upload limit.
bool VTUploadAllowed(const TNxFileHashInfo& AInfo);

// Whether an upload asks the user first: always, until they ticked "do not ask again".
bool VTUploadNeedsConsent();
// Takes the user's answer to that question; true when the upload goes ahead. "Do not ask
// again" is kept (and saved at once) only with a yes: ticked beside a no it would make
// every later upload go without anyone having agreed to one.
bool VTTakeUploadAnswer(bool AUpload, bool ADoNotAskAgain);

// "application/x-www-form-urlencoded" body of the report request; both values are
// percent-encoded as UTF-8, so a key holding '&', '+' or '%' arrives as typed.
std::string VTReportBody(std::string_view ADigest, std::string_view AKey);

// The multipart framing around the uploaded file's bytes.
std::string VTMultipartHead(std::string_view AKey, std::string_view AFileName, std::string_view AContentType);
std::string VTMultipartTail();
// The header naming the framing's boundary.
std::string VTMultipartContentTypeHeader();
// The name part of a Windows or POSIX path, as the upload names the file. Quotes and
// line breaks, which would break the part's header, become '_'.
std::string VTUploadFileName(std::string_view APath);

// The media type of an upload from its first bytes; the stream's position is kept.
std::string DetectContentType(TNxStream& AStream);
std::string DetectContentType(std::string_view AFirstBytes);

// Whole percent of the file's bytes sent, 0..100 (0 for an empty or unknown size).
int VTUploadPercent(std::int64_t ASent, std::int64_t AFileSize);

// The answers. Each returns the message to send.
std::uint16_t ReadVTJson(std::string_view AData, std::unique_ptr<TVTRequestResult>& AResult);
std::uint16_t ReadScanJson(std::string_view AData, std::string& APermalink);

// The web page of the latest report for a digest (lower-case hex), over https.
std::string VTLatestReportUrl(std::string_view ALowerHex);
// Whether a link that came from the service may be opened: a well-formed "https://"
// address on the service's own host (no user name, no port), nothing in it but the
// characters an address consists of (no blank, quote, control or backslash).
bool IsVirusTotalLink(std::string_view AUrl);

// What the dialog does for a message that ends a request, or shows a step.
enum class TVTButton : std::uint8_t { vbNone, vbRetry, vbUpload };
enum class TVTColour : std::uint8_t { vcNormal, vcError };
struct TVTReaction {
  std::int32_t TextId = 0;  // 0: the text stays as it is
  TVTButton Button = TVTButton::vbNone;
  TVTColour Colour = TVTColour::vcNormal;
  bool Known = false;  // a message the dialog reacts to with a text
};
// AUploadAllowed: the item is a whole file of at most the upload limit.
TVTReaction VTReaction(std::uint16_t AMsgID, bool AUploadAllowed);

// The status line's numbers: detections, engines and the rounded percentage (0 without
// engines), and whether it reads as clean (green).
struct TVTStatus {
  std::string Detected, Total, Percent;
  bool Clean = true;
};
TVTStatus VTStatus(std::int32_t APosCount, std::size_t AEngines);

// The shown text of a verdict: "-" for none.
std::string VTResultText(const TAVInfo& AInfo);
// The selected rows as the clipboard takes them: "engine: verdict" joined by CR LF.
std::string VTCopyText(const std::vector<const TAVInfo*>& ARows);
