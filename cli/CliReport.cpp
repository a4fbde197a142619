/*
 * Prints what verify found for each file, as a text line or as a JSON object built from the file's
 * record with a "state" added. ReportVerdict covers OK, failed, missing, unreadable and new files,
 * and ReportMoved covers a file found under a new name.
 */
#include "CliReport.h"

#include <cstdio>

#include "CliJson.h"
#include "CliNames.h"

namespace {

void PrintLine(const std::string& AText, const char* APrefix) {
  bool escaped;
  const std::string text = CheckedName(AText, escaped);
  // When the name had to be escaped, a backslash leads the whole line, ahead of any prefix such as
  // "MOVED: ".
  std::printf("%s%s%s\n", escaped ? "\\" : "", APrefix, text.c_str());
}

TCliJsonObject FileJson(const std::string& AName, const TNxFileHashInfo* AInfo, const TCliOptions& AOptions) {
  // With no record, the object holds only the name.
  if (!AInfo) return TCliJsonObject().AddName("name", AName);
  TCliJsonObject object = RecordJson(*AInfo, AOptions.OutputType);
  TCliJsonObject expected;
  bool any = false;
  if (AInfo->ComparisonDigests())
    for (const INxDigest& digest : *AInfo->ComparisonDigests()) {
      expected.Add(HashKey(digest->Algorithm()), digest->AsString(AOptions.OutputType));
      any = true;
    }
  // "expected" is added only when the record has at least one comparison digest, keyed by each
  // digest's algorithm.
  if (any) object.Add("expected", expected);
  return object;
}

}  // namespace

void ReportVerdict(const std::string& AName, const TNxFileHashInfo* AInfo, TCliVerdict AVerdict,
                   const TCliOptions& AOptions) {
  // --status silences every verdict, --quiet only OK ones, and --ignore-missing only missing ones.
  if (AOptions.Status || (AVerdict == TCliVerdict::Ok && AOptions.Quiet) ||
      (AVerdict == TCliVerdict::Missing && AOptions.IgnoreMissing))
    return;
  struct TWords {
    const char* Line;
    const char* State;
  };
  static constexpr TWords Words[] = {{"OK", "OK"},
                                     {"FAILED", "FAILED"},
                                     {"FAILED open or read", "MISSING"},
                                     {"FAILED open or read", "UNREADABLE"},
                                     {"NEW", "NEW"}};
  // The table is indexed by the enum's value, so its rows must follow TCliVerdict's order. Missing
  // and Unreadable share the text line but differ in the JSON state.
  const TWords& words = Words[static_cast<int>(AVerdict)];
  if (AOptions.Json)
    FileJson(AName, AInfo, AOptions).Add("state", words.State).Print();
  else
    PrintLine(AName + ": " + words.Line, "");
}

void ReportMoved(const std::string& AOld, const TNxFileHashInfo& ANew, const TCliOptions& AOptions) {
  // Only --status silences a move; --quiet does not.
  if (AOptions.Status) return;
  if (AOptions.Json)
    RecordJson(ANew, AOptions.OutputType).Add("state", "MOVED").AddName("from", AOld).Print();
  else
    PrintLine(AOld + " -> " + ANew.FileCaption(), "MOVED: ");
}
