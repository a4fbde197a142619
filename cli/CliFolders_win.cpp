// Windows: the standard library's walk; the queue resolves each name and its size.

#include <filesystem>

#include "CliFolders.h"

namespace fs = std::filesystem;

// Keeps only regular files, each pushed with just its name set so that the queue resolves the
// rest; on an error it returns false with AError set, and the files found until then stay in
// AFiles.
bool WalkFolderFiles(const std::string& AFolder, bool ARecursive, std::vector<TListedFile>& AFiles,
                     std::string& AError) {
  std::error_code ec;
  const auto options = fs::directory_options::skip_permission_denied;
  auto collect = [&](auto&& AIterator) {
    // Advancing with increment(ec) instead of ++ puts a walk error into ec instead of throwing;
    // the loop then stops and ec is reported below.
    for (auto it = AIterator; it != decltype(AIterator){}; it.increment(ec)) {
      if (ec) break;
      std::error_code typeError;
      // A separate error code keeps a failed type check from ending the walk: that entry is only
      // skipped.
      if (!it->is_regular_file(typeError)) continue;
      const auto name = it->path().u8string();
      AFiles.push_back({std::string(name.begin(), name.end()), {}, -1});
    }
  };
  const fs::path folder(std::u8string(AFolder.begin(), AFolder.end()));
  if (ARecursive)
    collect(fs::recursive_directory_iterator(folder, options, ec));
  else
    collect(fs::directory_iterator(folder, options, ec));
  if (ec) AError = ec.message();
  return !ec;
}
