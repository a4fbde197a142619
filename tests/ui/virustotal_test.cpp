// The VirusTotal requests and answers without a connection: the bodies sent (hostile keys
// and digests included), the multipart framing, the media type of an upload, both answer
// readers over good and hostile bodies, what the dialog shows for each outcome, and the
// question before an upload.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "NxLib.Stream.h"
#include "SettingsSandbox.h"
#include "uDigest.h"
#include "uVirusTotal.h"

namespace {

// The record holds MD5, SHA-1 and CRC-32, and SHA-1 is chosen. Once SHA-256 is added, it wins. The
// report body puts the resource before the key, while the latest-report link uses the lowercase
// hex.
TEST(VirusTotalRequest, QueriesTheStrongestDigestInUpperCase) {
  TNxFileHashInfo info("C:\\x\\a.bin", 0, -1);
  EXPECT_FALSE(VTQueryDigest(info)) << "no digests";
  info.SetDigest(hshMd5, "d41d8cd98f00b204e9800998ecf8427e", dotHexLowerCase);
  info.SetDigest(hshSha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709", dotHexLowerCase);
  info.SetDigest(hshCrc32, "00000000", dotHexLowerCase);
  auto digest = VTQueryDigest(info);
  ASSERT_TRUE(digest);
  EXPECT_EQ(digest->Hash, hshSha1);
  EXPECT_EQ(digest->UpperHex, "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(VTReportBody(digest->UpperHex, "k3y"), "resource=DA39A3EE5E6B4B0D3255BFEF95601890AFD80709&apikey=k3y");
  info.SetDigest(hshSha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", dotHexLowerCase);
  digest = VTQueryDigest(info);
  ASSERT_TRUE(digest);
  EXPECT_EQ(digest->Hash, hshSha256);
  EXPECT_EQ(digest->LowerHex, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(VTLatestReportUrl(digest->LowerHex),
            "https://www.virustotal.com/latest-report.html?resource="
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// An upload is allowed only for a whole file, at offset 0 with block -1, whose size is at most
// VTUploadLimit. The limit itself passes, one byte more does not, and 10 000 000 passes while 100
// 000 000 does not.
TEST(VirusTotalRequest, UploadOnlyForWholeFilesWithinTheLimit) {
  const auto item = [](std::int64_t ASize, std::int64_t AOffset, std::int64_t ABlock) {
    return std::make_unique<TNxFileHashInfo>("a.bin", "C:\\a.bin", pthDos, ASize, AOffset, ABlock);
  };
  EXPECT_TRUE(VTUploadAllowed(*item(10 * 1000 * 1000, 0, -1)));
  EXPECT_TRUE(VTUploadAllowed(*item(VTUploadLimit, 0, -1)));
  EXPECT_FALSE(VTUploadAllowed(*item(100 * 1000 * 1000, 0, -1)));
  EXPECT_FALSE(VTUploadAllowed(*item(VTUploadLimit + 1, 0, -1)));
  EXPECT_FALSE(VTUploadAllowed(*item(4096, 0, 512))) << "the digest asked for was the block's";
  EXPECT_FALSE(VTUploadAllowed(*item(4096, 512, -1)));
}

// Only an upload together with the tick stops the question. A decline keeps asking whether or not
// the box was ticked.
TEST(VirusTotalRequest, UploadQuestionIsTurnedOffOnlyWithAYes) {
  struct Case {
    bool Upload, DoNotAskAgain;
    bool AsksNextTime;
  };
  const Case cases[] = {
      {true, false, true},
      {true, true, false},
      // Declined: a tick beside the no is no consent to later uploads.
      {false, false, true},
      {false, true, true},
  };
  for (const Case& c : cases) {
    // A new sandbox for each case, so every case starts from a new profile that asks.
    TSettingsSandbox box;
    const std::string name = std::string(c.Upload ? "upload" : "decline") + (c.DoNotAskAgain ? ", ticked" : "");
    ASSERT_TRUE(VTUploadNeedsConsent()) << "a new profile asks";
    EXPECT_EQ(VTTakeUploadAnswer(c.Upload, c.DoNotAskAgain), c.Upload) << name;
    EXPECT_EQ(VTUploadNeedsConsent(), c.AsksNextTime) << name;
    // Kept in the settings file at once, so that the next start asks, or does not, alike.
    DetectPortableMode();
    EXPECT_EQ(VTUploadNeedsConsent(), c.AsksNextTime) << name << ", after loading again";
  }
}

// Both values are percent-encoded, so '&', '=', '+', '%', a space, CR LF and the UTF-8 bytes of a
// non-ASCII letter cannot add a field or a header line. Empty values still give both field names.
TEST(VirusTotalRequest, BodyValuesCannotAddOrBreakFields) {
  struct Case {
    const char* Digest;
    const char* Key;
    const char* Body;
  };
  const Case cases[] = {
      {"AB", "a&apikey=evil", "resource=AB&apikey=a%26apikey%3Devil"},
      {"AB&x=1", "k", "resource=AB%26x%3D1&apikey=k"},
      {"AB", "p+q%41 r", "resource=AB&apikey=p%2Bq%2541%20r"},
      {"AB", "Schl\xC3\xBCssel", "resource=AB&apikey=Schl%C3%BCssel"},
      {"AB", "line\r\nX-Injected: 1", "resource=AB&apikey=line%0D%0AX-Injected%3A%201"},
      {"", "", "resource=&apikey="},
  };
  for (const Case& c : cases) EXPECT_EQ(VTReportBody(c.Digest, c.Key), c.Body) << c.Key;
}

// The head holds the key part and then the file part with its name and media type. The tail ends
// with the closing boundary and its two trailing dashes.
TEST(VirusTotalRequest, MultipartFramingBytes) {
  EXPECT_EQ(VTMultipartHead("KEY", "pic.png", "image/png"),
            "-----------------------------5IgfrklzI\r\n"
            "Content-Disposition: form-data; name=\"apikey\"\r\n"
            "\r\n"
            "KEY\r\n"
            "-----------------------------5IgfrklzI\r\n"
            "Content-Disposition: form-data; name=\"file\"; filename=\"pic.png\"\r\n"
            "Content-Type: image/png\r\n"
            "\r\n");
  EXPECT_EQ(VTMultipartTail(), "\r\n-----------------------------5IgfrklzI--\r\n");
  EXPECT_EQ(VTMultipartContentTypeHeader(), "Content-Type: multipart/form-data; boundary=---------------------------5IgfrklzI");
  EXPECT_EQ(VTUploadFileName("C:\\dir\\sub\\pic.png"), "pic.png");
  EXPECT_EQ(VTUploadFileName("\\\\?\\C:\\a\"b\r\nc.exe"), "a_b__c.exe") << "a name cannot break the part's header";
}

// Each type needs its whole signature at the start. A cut-short signature, a different pair after
// "PK", a single byte, or no bytes at all give application/octet-stream.
TEST(VirusTotalRequest, ContentTypeFromSignatures) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, const char*> cases[] = {
      {"BM\0\0"sv, "image/bmp"},
      {"MZ\x90\0"sv, "application/x-msdownload"},
      {"\x1F\x8B\x08"sv, "application/x-gzip"},
      {"\xFF\xD8\xFF\xE0"sv, "image/jpeg"},
      {"7z\xBC\xAF\x27\x1C\0\x04"sv, "application/x-7z-compressed"},
      {"7z\xBC\xAF\x27"sv, "application/octet-stream"},
      {"\xED\xAB\xEE\xDB"sv, "application/x-rpm"},
      {"PK\x03\x04"sv, "application/zip"},
      {"PK\x05\x06"sv, "application/octet-stream"},
      {"Rar!\x1A\x07"sv, "application/x-rar"},
      {"\x89PNG\r\n\x1A\n"sv, "image/png"},
      {"\x89PNG\r\n"sv, "application/octet-stream"},
      {"B"sv, "application/octet-stream"},
      {""sv, "application/octet-stream"},
  };
  for (const auto& [bytes, type] : cases) EXPECT_EQ(DetectContentType(bytes), type);
}

// Detection reads from the stream's current position and puts it back. From 0 it finds the PNG
// type and the position stays 0; from 3 it finds nothing and the position stays 3.
TEST(VirusTotalRequest, ContentTypeOfAStreamKeepsItsPosition) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "qv_vt_content_type.png";
  {
    // The inner scope closes the writer before the file is opened for reading, and the file is
    // removed at the end.
    std::ofstream out(path, std::ios::binary);
    out << "\x89PNG\r\n\x1A\n and more";
  }
  {
    TNxFileStream stream(path.string(), fmOpenRead | fmShareDenyWrite);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(DetectContentType(stream), "image/png");
    EXPECT_EQ(stream.Seek(0, soCurrent), 0);
    stream.Seek(3, soBeginning);
    EXPECT_EQ(DetectContentType(stream), "application/octet-stream") << "read from where the stream stands";
    EXPECT_EQ(stream.Seek(0, soCurrent), 3);
  }
  std::filesystem::remove(path);
}

// An integer percent of file bytes, capped at 100. A total of 0 gives 0, and a third of the limit
// gives 33.
TEST(VirusTotalRequest, UploadPercentCountsFileBytesOnly) {
  EXPECT_EQ(VTUploadPercent(0, 1000), 0);
  EXPECT_EQ(VTUploadPercent(500, 1000), 50);
  EXPECT_EQ(VTUploadPercent(1000, 1000), 100);
  EXPECT_EQ(VTUploadPercent(1400, 1000), 100) << "never above 100";
  EXPECT_EQ(VTUploadPercent(5, 0), 0);
  EXPECT_EQ(VTUploadPercent(VTUploadLimit / 3, VTUploadLimit), 33);
}

// Only JSON true counts as detected, so the string "true" does not, and the non-object "skip"
// entry is left out. The list comes out in name order ignoring case, a before B before c. A null
// result shows as "-", a number result as empty, and extraction empties FDicVirusTotal. The copy
// text joins the lines with CR LF and no trailing break.
TEST(VirusTotalAnswer, ReportWithVerdicts) {
  std::unique_ptr<TVTRequestResult> result;
  const char* body = R"({"response_code": 1, "permalink": "https://example.test/r/1",
    "scan_date": "2014-01-02 03:04:05", "scans": {
      "B": {"detected": true, "result": "X"}, "a": {"detected": false, "result": null},
      "c": {"detected": "true", "result": 5}, "skip": 7}})";
  ASSERT_EQ(ReadVTJson(body, result), VTMsg::Report);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->FPermalink, "https://example.test/r/1");
  EXPECT_EQ(result->FReportDate, "2014-01-02 03:04:05");
  EXPECT_EQ(result->FPosCount, 1) << "only a JSON true counts";
  const std::vector<TAVInfo> list = result->ExtractVTDictionary();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].FAV, "a");
  EXPECT_EQ(VTResultText(list[0]), "-");
  EXPECT_EQ(list[1].FAV, "B");
  EXPECT_EQ(list[1].FAVResult, "X");
  EXPECT_EQ(list[2].FAV, "c");
  EXPECT_EQ(list[2].FAVResult, "") << "a result that is no string";
  EXPECT_TRUE(result->FDicVirusTotal.empty()) << "handed over";
  EXPECT_EQ(VTCopyText({&list[0], &list[1]}), "a: -\r\nB: X");
  EXPECT_EQ(VTCopyText({}), "");
}

TEST(VirusTotalAnswer, ReportCodesAndHostileBodies) {
  struct Case {
    std::string Body;
    std::uint16_t Msg;
  };
  // response_code must be a JSON integer from -2 to 1: -2 is queued, -1 an invalid key, 0 not
  // found, 1 a report. A string, null, a missing code, 1e300 or -3 is unparsable, as are deep
  // nesting and a body over VTMaxResponseBody. A report still reads with wrong-typed fields,
  // trailing text or invalid UTF-8 keys.
  const std::vector<Case> cases = {
      {"", VTMsg::Unparsable},
      {"<html><body>502 Bad Gateway</body></html>", VTMsg::Unparsable},
      {"null", VTMsg::Unparsable},
      {"[1, 2]", VTMsg::Unparsable},
      {R"({"response_code": "1"})", VTMsg::Unparsable},
      {R"({"response_code": null})", VTMsg::Unparsable},
      {R"({"verbose_msg": "x"})", VTMsg::Unparsable},
      {R"({"response_code": 1e300})", VTMsg::Unparsable},
      {R"({"response_code": -3})", VTMsg::Unparsable},
      {R"({"response_code": -2})", VTMsg::InQueue},
      {R"({"response_code": -1})", VTMsg::InvalidKey},
      {R"({"response_code": 0, "verbose_msg": "not found"})", VTMsg::NotFound},
      {R"({"response_code": 1})", VTMsg::Report},
      {R"({"response_code": 1, "scans": []})", VTMsg::Report},
      {R"({"response_code": 1, "permalink": 5, "scans": {}})", VTMsg::Report},
      {R"({"response_code": 1} trailing)", VTMsg::Report},
      {"{\"response_code\": 1, \"scans\": {\"\xFF\xFE\": {}}}", VTMsg::Report},
      {std::string(100000, '['), VTMsg::Unparsable},
      {"{\"response_code\": 1, \"pad\": \"" + std::string(VTMaxResponseBody, 'x') + "\"}", VTMsg::Unparsable},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TVTRequestResult> result;
    EXPECT_EQ(ReadVTJson(c.Body, result), c.Msg) << c.Body.substr(0, 60);
    // A result object exists only for a report; every other outcome leaves the pointer null.
    EXPECT_EQ(result != nullptr, c.Msg == VTMsg::Report) << c.Body.substr(0, 60);
  }
  std::unique_ptr<TVTRequestResult> empty;
  // A permalink that is not a string reads as empty, and the missing scans leave no entries.
  ASSERT_EQ(ReadVTJson(R"({"response_code": 1, "permalink": 5})", empty), VTMsg::Report);
  EXPECT_EQ(empty->FPermalink, "");
  EXPECT_TRUE(empty->FDicVirusTotal.empty());
}

// For a scan, code 1 needs a non-empty string permalink, or the answer is unparsable. The link
// starts as "stale", which shows it is reset to empty in every case that is not queued.
TEST(VirusTotalAnswer, ScanAnswers) {
  struct Case {
    std::string Body;
    std::uint16_t Msg;
    std::string Link;
  };
  const std::vector<Case> cases = {
      {R"({"response_code": 1, "permalink": "https://example.test/s/2"})", VTMsg::ScanQueued,
       "https://example.test/s/2"},
      {R"({"response_code": 1})", VTMsg::Unparsable, ""},
      {R"({"response_code": 1, "permalink": ["x"]})", VTMsg::Unparsable, ""},
      {R"({"response_code": 1, "permalink": ""})", VTMsg::Unparsable, ""},
      {R"({"response_code": 0})", VTMsg::NotFound, ""},
      {R"({"response_code": -1})", VTMsg::InvalidKey, ""},
      {R"({"response_code": -2})", VTMsg::InQueue, ""},
      {"<html>", VTMsg::Unparsable, ""},
      {"", VTMsg::Unparsable, ""},
  };
  for (const Case& c : cases) {
    std::string link = "stale";
    EXPECT_EQ(ReadScanJson(c.Body, link), c.Msg) << c.Body;
    EXPECT_EQ(link, c.Link) << c.Body;
  }
}

// For each message the dialog shows a text id, a button and a colour. NotFound offers the upload
// button only when an upload is allowed.
TEST(VirusTotalDialog, ReactionTable) {
  using enum TVTButton;
  using enum TVTColour;
  struct Case {
    std::uint16_t Msg;
    bool UploadAllowed;
    std::int32_t Text;
    TVTButton Button;
    TVTColour Colour;
  };
  const Case cases[] = {
      {VTMsg::Connecting, true, 555, vbNone, vcNormal},
      {VTMsg::Downloading, true, 556, vbNone, vcNormal},
      {VTMsg::Parsing, true, 557, vbNone, vcNormal},
      {VTMsg::UploadSent, true, 659, vbNone, vcNormal},
      {VTMsg::Canceled, true, 558, vbRetry, vcNormal},
      {VTMsg::NoRequest, true, 559, vbRetry, vcError},
      {VTMsg::Incomplete, true, 559, vbRetry, vcError},
      {VTMsg::Unparsable, true, 560, vbNone, vcError},
      {VTMsg::InvalidKey, true, 561, vbNone, vcError},
      {VTMsg::RateExceeded, true, 562, vbRetry, vcError},
      {VTMsg::NotFound, true, 563, vbUpload, vcNormal},
      {VTMsg::NotFound, false, 563, vbNone, vcNormal},
      {VTMsg::InQueue, true, 619, vbRetry, vcError},
  };
  for (const Case& c : cases) {
    const TVTReaction reaction = VTReaction(c.Msg, c.UploadAllowed);
    EXPECT_TRUE(reaction.Known) << c.Msg;
    EXPECT_EQ(reaction.TextId, c.Text) << c.Msg;
    EXPECT_EQ(reaction.Button, c.Button) << c.Msg;
    EXPECT_EQ(reaction.Colour, c.Colour) << c.Msg;
  }
  // UploadEmpty and UploadTooLarge have no known reaction.
  EXPECT_FALSE(VTReaction(VTMsg::UploadEmpty, true).Known) << "the request then ends as not completed";
  EXPECT_FALSE(VTReaction(VTMsg::UploadTooLarge, true).Known);
}

// The percent is rounded, so 2 of 3 gives 67, and 0 engines gives 0 without dividing. 0 of 57
// counts as clean.
TEST(VirusTotalDialog, StatusLine) {
  const TVTStatus half = VTStatus(1, 2);
  EXPECT_EQ(half.Detected + "/" + half.Total + " " + half.Percent, "1/2 50");
  EXPECT_FALSE(half.Clean);
  const TVTStatus clean = VTStatus(0, 57);
  EXPECT_EQ(clean.Detected + "/" + clean.Total + " " + clean.Percent, "0/57 0");
  EXPECT_TRUE(clean.Clean);
  const TVTStatus none = VTStatus(0, 0);
  EXPECT_EQ(none.Detected + "/" + none.Total + " " + none.Percent, "0/0 0") << "no engines: no division";
  EXPECT_EQ(VTStatus(2, 3).Percent, "67");
}


// Links from the service's answers open only as its own well-formed https pages.
TEST(VirusTotalAnswer, OnlyTheServicesOwnLinksOpen) {
  const struct {
    const char* Link;
    bool Opens;
  } cases[] = {
      {"https://www.virustotal.com/file/abc/analysis/1388631845/", true},
      {"https://www.virustotal.com/gui/file/abc?x=1&y=%20#top", true},
      {"HTTPS://WWW.VIRUSTOTAL.COM/", true},
      {"https://virustotal.com/", true},
      {"https://www.virustotal.com", true},
      {"http://www.virustotal.com/file/abc/", false},
      {"https://www.virustotal.com.example.org/", false},
      {"https://www.virustotal.com@example.org/", false},
      {"https://evil@www.virustotal.com/", false},
      {"https://www.virustotal.com:8443/", false},
      {"https://www.virustotal.com/\" --x", false},
      {"https://www.virustotal.com/ a", false},
      {"https://www.virustotal.com/'a'", false},
      {"https://www.virustotal.com/\\..\\", false},
      {"https://www.virustotal.com/\n", false},
      {"https://", false},
      {"file:///C:/Windows/notepad.exe", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsVirusTotalLink(c.Link), c.Opens) << c.Link;
}

}  // namespace
