#include "CliFolders.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "CliCommands.h"
#include "NxLib.FolderReader.h"
#include "uCommonUtils.h"
#include "uText.h"

namespace {

struct TFolder {
  std::string Name, FullName;
  std::vector<TNxFolderIdentity> Path;  // with --follow: the folders from the top to this one
};

std::string Below(const std::string& AFolder, const std::string& AEntry) {
  std::string name = AFolder;
  if (name.empty() || (name.back() != '/' && name.back() != FolderSeparator)) name += FolderSeparator;
  return name += AEntry;
}

bool ByName(const TListedFile& A, const TListedFile& B) { return CompareTextAscii(A.Name, B.Name) < 0; }

}  // namespace

bool WalkFolderFiles(const std::string& AFolder, TFolderWalk AWalk, const TFolderFiles& AOnFolder) {
  TNxFolderReader& reader = PlatformFolderReader();
  std::vector<TFolder> pending{{AFolder, ExpandPath(AFolder), {}}};
  // A loop is a link to a folder on the way to itself; only links make one, so only
  // --follow looks at identities.
  TNxFolderIdentity identity;
  if (AWalk.Follow && reader.IdentifyFolder(pending.front().FullName, identity)) pending.front().Path.push_back(identity);
  bool complete = true;
  std::vector<TListedFile> files;
  std::vector<TFolder> subfolders;
  while (!pending.empty()) {
    const TFolder folder = std::move(pending.back());
    pending.pop_back();
    files.clear();
    subfolders.clear();
    const bool read = reader.ReadFolder(folder.FullName, [&](const TNxFolderEntry& AEntry) {
      if (!AEntry.IsFolder) {
        // POSIX: the queue takes the absolute name as listed and learns the size when it
        // opens the file. Windows: the queue resolves the name (and its size) itself.
#ifdef _WIN32
        files.push_back({Below(folder.Name, AEntry.Name), {}, AEntry.Size});
#else
        files.push_back({Below(folder.Name, AEntry.Name), Below(folder.FullName, AEntry.Name), AEntry.Size});
#endif
        return true;
      }
      if (!AWalk.Recursive || (AEntry.IsLink && !AWalk.Follow)) return true;
      TFolder sub{Below(folder.Name, AEntry.Name), Below(folder.FullName, AEntry.Name), {}};
      if (AWalk.Follow && reader.IdentifyFolder(sub.FullName, identity)) {
        if (AEntry.IsLink && std::find(folder.Path.begin(), folder.Path.end(), identity) != folder.Path.end()) {
          CliError(sub.Name + ": a link back into a folder that holds it; not followed");
          return true;
        }
        sub.Path = folder.Path;
        sub.Path.push_back(identity);
      }
      subfolders.push_back(std::move(sub));
      return true;
    });
    if (!read) {
      CliError(folder.Name + ": the folder cannot be read");
      complete = false;
    }
    std::sort(files.begin(), files.end(), ByName);
    if (!files.empty()) AOnFolder(files);
    // Taken from the back: the first by name comes next.
    std::sort(subfolders.begin(), subfolders.end(),
              [](const TFolder& A, const TFolder& B) { return CompareTextAscii(A.Name, B.Name) > 0; });
    pending.insert(pending.end(), std::make_move_iterator(subfolders.begin()), std::make_move_iterator(subfolders.end()));
  }
  return complete;
}

bool IsFolder(const std::string& APath) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(std::u8string(APath.begin(), APath.end())), ec);
}

bool ListFolderFiles(const std::string& AFolder, TFolderWalk AWalk, std::vector<TListedFile>& AFiles) {
  std::vector<TListedFile> found;
  const bool complete = WalkFolderFiles(AFolder, AWalk, [&](std::vector<TListedFile>& AFolderFiles) {
    found.insert(found.end(), std::make_move_iterator(AFolderFiles.begin()), std::make_move_iterator(AFolderFiles.end()));
  });
  // The whole tree by name: a folder's files and those of its sub-folders interleave.
  std::sort(found.begin(), found.end(), ByName);
  AFiles.insert(AFiles.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  return complete;
}

bool ListOperandFiles(const std::vector<std::string>& AOperands, TFolderWalk AWalk, std::vector<TListedFile>& AFiles) {
  bool complete = true;
  for (const std::string& operand : AOperands) {
    if (!IsFolder(operand))
      AFiles.push_back({operand, {}, -1});
    else if (!ListFolderFiles(operand, AWalk, AFiles))
      complete = false;
  }
  return complete;
}

std::string FileKey(const std::string& AName) {
#ifdef _WIN32
  return UpperCaseAscii(ExpandPath(AName));
#else
  return ExpandPath(AName);
#endif
}
