#include "CliFolders.h"

#include <algorithm>
#include <filesystem>

#include "CliCommands.h"
#include "uCommonUtils.h"
#include "uText.h"

bool IsFolder(const std::string& APath) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(std::u8string(APath.begin(), APath.end())), ec);
}

bool ListFolderFiles(const std::string& AFolder, bool ARecursive, std::vector<TListedFile>& AFiles,
                     std::string& AError) {
  std::vector<TListedFile> found;
  const bool complete = WalkFolderFiles(AFolder, ARecursive, found, AError);
  std::sort(found.begin(), found.end(),
            [](const TListedFile& A, const TListedFile& B) { return CompareTextAscii(A.Name, B.Name) < 0; });
  AFiles.insert(AFiles.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  return complete;
}

bool ListOperandFiles(const std::vector<std::string>& AOperands, bool ARecursive, std::vector<TListedFile>& AFiles) {
  bool complete = true;
  for (const std::string& operand : AOperands) {
    if (!IsFolder(operand)) {
      AFiles.push_back({operand, {}, -1});
      continue;
    }
    std::string error;
    if (!ListFolderFiles(operand, ARecursive, AFiles, error)) {
      CliError(operand + ": " + error);
      complete = false;
    }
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
