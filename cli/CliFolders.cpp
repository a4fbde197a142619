#include "CliFolders.h"

#include <algorithm>
#include <filesystem>

#include "uText.h"

namespace fs = std::filesystem;

namespace {
fs::path FromUtf8(const std::string& AName) { return fs::path(std::u8string(AName.begin(), AName.end())); }
std::string ToUtf8(const fs::path& APath) {
  const auto u8 = APath.u8string();
  return std::string(u8.begin(), u8.end());
}
}  // namespace

bool IsFolder(const std::string& APath) {
  std::error_code ec;
  return fs::is_directory(FromUtf8(APath), ec);
}

bool ListFolderFiles(const std::string& AFolder, bool ARecursive, std::vector<std::string>& AFiles,
                     std::string& AError) {
  std::error_code ec;
  std::vector<std::string> found;
  const auto options = fs::directory_options::skip_permission_denied;
  auto collect = [&](auto&& AIterator) {
    for (auto it = AIterator; it != decltype(AIterator){}; it.increment(ec)) {
      if (ec) break;
      std::error_code typeError;
      if (it->is_regular_file(typeError)) found.push_back(ToUtf8(it->path()));
    }
  };
  if (ARecursive)
    collect(fs::recursive_directory_iterator(FromUtf8(AFolder), options, ec));
  else
    collect(fs::directory_iterator(FromUtf8(AFolder), options, ec));
  if (ec) {
    AError = ec.message();
    return false;
  }
  std::sort(found.begin(), found.end(),
            [](const std::string& A, const std::string& B) { return CompareTextAscii(A, B) < 0; });
  AFiles.insert(AFiles.end(), found.begin(), found.end());
  return true;
}
