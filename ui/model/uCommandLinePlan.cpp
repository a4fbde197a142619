#include "uCommandLinePlan.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "NxLib.CommandLine.h"
#include "uBatchFile.h"
#include "uPathNames.h"

namespace {

// A block switch's value: absent gives 0; anything but a non-negative decimal number is
// refused (and gives 0) rather than read as some other block.
std::int64_t BlockValue(const TNxCommandLine& ACmdLine, std::string_view ASwitch, TCommandLinePlan& APlan) {
  std::string text;
  if (!ACmdLine.FindSwitchKeyPair(ASwitch, text, true)) return 0;
  std::int64_t value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size() && value >= 0) return value;
  APlan.Notices.push_back({clpBadNumber, std::string(ASwitch), text});
  return 0;
}

// "/PID" with nothing, or with ids separated by commas.
void ReadProcessIds(const TNxCommandLine& ACmdLine, TCommandLinePlan& APlan) {
  std::string text;
  if (!ACmdLine.FindSwitchKeyPair("PID", text, true)) return;
  if (text.empty()) {
    APlan.AllProcesses = true;
    return;
  }
  // Tens of thousands of ids come from a hand-over as easily as a few: each is looked up once.
  std::unordered_set<std::uint32_t> seen;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = std::string_view(text).substr(start, comma - start);
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
    if (error == std::errc() && end == item.data() + item.size() && id != 0 && seen.insert(id).second)
      APlan.ProcessIds.push_back(id);
    start = comma + 1;
  }
}

class TPlanBuilder {
 public:
  TPlanBuilder(const TCommandLineSettings& ASettings, INxCommandLineFileSystem& AFileSystem, TCommandLinePlan& APlan)
      : FSettings(ASettings), FFileSystem(AFileSystem), FPlan(APlan) {}

  // A path from the line or a batch file, already absolute.
  void AddPath(const std::string& APath) {
    if (FFileSystem.FolderExists(APath))
      FPlan.Folders.push_back(APath);
    else if (FSettings.IgnorePathNotExist || FFileSystem.FileExists(APath))
      FPlan.Candidates.push_back(APath);
  }

  void AddBatchFile(const std::string& APath) {
    if (!FFileSystem.FileExists(APath)) return;
    TNxBytes bytes;
    if (!FFileSystem.ReadFile(APath, bytes)) {
      FPlan.Notices.push_back({clpUnreadableBatch, APath, {}});
      return;
    }
    FPlan.BatchFiles.push_back(APath);
    // The platform's normalisation still applies to each line, against the batch
    // file's own folder.
    const std::string folder = ExtractFolderName(APath);
    for (const std::string& line : ReadBatchFileLines(bytes, folder)) AddPath(FFileSystem.AbsolutePath(folder, line));
  }

 private:
  const TCommandLineSettings& FSettings;
  INxCommandLineFileSystem& FFileSystem;
  TCommandLinePlan& FPlan;
};

}  // namespace

TCommandLinePlan ProcessCommandLine(std::string_view ACmdLine, const TCommandLineSettings& ASettings,
                                    INxCommandLineFileSystem& AFileSystem) {
  TCommandLinePlan plan;
  TNxCommandLine cmdLine(CharSetOf("/"), CharSetOf(":="));
  cmdLine.SetCommandLine(ACmdLine);
  if (cmdLine.ArgCount() == 0) return plan;
  // The program slot may hold anything a sender put there ("/FCME" from the extension):
  // it is neither a path nor a switch.
  cmdLine.DeleteArgument(0);

  plan.Offset = BlockValue(cmdLine, "OFFSET", plan);
  plan.BlockSize = BlockValue(cmdLine, "BLOCKSIZE", plan);
  plan.Recursive = cmdLine.FindSwitch("RECURSION", true) || ASettings.UseFolderRecursion;
  ReadProcessIds(cmdLine, plan);
  const bool batchMode = cmdLine.FindSwitch("BATCH", true);

  const std::string startFolder = AFileSystem.CurrentFolder();
  TPlanBuilder builder(ASettings, AFileSystem, plan);
  for (int i = 0; i < cmdLine.ArgCount(); ++i) {
    const std::string token = cmdLine.Argument(i);
    if (token.empty() || token[0] == '/') continue;
    const std::string path = AFileSystem.AbsolutePath(
        startFolder, AFileSystem.ExpandEnvironment(std::string(StripSurroundingQuotes(token))));
    if (batchMode)
      builder.AddBatchFile(path);
    else
      builder.AddPath(path);
  }

  if (cmdLine.FindSwitch("DELETEBATCH", true)) {
    const std::string temp = AFileSystem.TempFolder();
    for (const std::string& batch : plan.BatchFiles) {
      if (IsDeletableBatchFile(batch, temp))
        plan.BatchFilesToDelete.push_back(batch);
      else
        plan.Notices.push_back({clpBatchKept, batch, {}});
    }
  }
  return plan;
}

void DeleteBatchFiles(const TCommandLinePlan& APlan, INxCommandLineFileSystem& AFileSystem) {
  for (const std::string& batch : APlan.BatchFilesToDelete) AFileSystem.DeleteFile(batch);
}
