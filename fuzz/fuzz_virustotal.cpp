// libFuzzer target for what the VirusTotal service answers: the report and the scan
// readers take any body, a report's count of detections never exceeds its engines, and a
// link opens only when it is the service's own, with nothing in it that could end it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "uVirusTotal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string_view body(reinterpret_cast<const char*>(AData), ASize);
  std::unique_ptr<TVTRequestResult> result;
  const std::uint16_t report = ReadVTJson(body, result);
  Require((report == VTMsg::Report) == (result != nullptr), "a report result without its message");
  if (result) {
    Require(result->FPosCount >= 0 && static_cast<std::size_t>(result->FPosCount) <= result->FDicVirusTotal.size(),
            "more detections than engines");
    IsVirusTotalLink(result->FPermalink);
  }
  std::string permalink;
  const std::uint16_t scan = ReadScanJson(body, permalink);
  Require(scan != VTMsg::ScanQueued || !permalink.empty(), "a scan answer without its link");
  if (IsVirusTotalLink(body))
    for (const char c : body) Require(c > ' ' && c != '"' && c != '\'' && c != '\\', "a link that opens with a blank or quote");
  return 0;
}
