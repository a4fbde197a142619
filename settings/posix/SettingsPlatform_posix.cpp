// POSIX answers: the arguments the kernel recorded at exec, and the XDG base and user
// folders in place of the shell's folders.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "NxLib.SettingsPlatform.h"

namespace {

// Only absolute names count: the XDG rules say a relative one is to be ignored.
std::string AbsoluteVariable(const char* AName) {
  const char* value = std::getenv(AName);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = AbsoluteVariable("HOME");
  if (home.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
      home = user->pw_dir;
  return home;
}

std::string OrBelowHome(const std::string& AValue, const char* ABelowHome) {
  if (!AValue.empty()) return AValue;
  const std::string home = HomeFolder();
  return home.empty() ? home : home + ABelowHome;
}

std::string FirstOfList(const char* AName, const char* ADefault) {
  const char* value = std::getenv(AName);
  std::string list = value && value[0] ? value : ADefault;
  const std::size_t colon = list.find(':');
  if (colon != std::string::npos) list.resize(colon);
  return !list.empty() && list[0] == '/' ? list : std::string(ADefault);
}

// A folder of user-dirs.dirs ("XDG_DOCUMENTS_DIR=\"$HOME/Documents\""); empty when the
// file does not name it.
std::string UserDir(const char* AKey) {
  const std::string config = OrBelowHome(AbsoluteVariable("XDG_CONFIG_HOME"), "/.config");
  if (config.empty()) return {};
  std::ifstream in(config + "/user-dirs.dirs");
  const std::string prefix = std::string(AKey) + "=\"";
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(prefix) || line.size() < prefix.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.starts_with("$HOME")) {
      const std::string home = HomeFolder();
      if (home.empty()) return {};
      value = home + value.substr(5);
    }
    return !value.empty() && value[0] == '/' ? value : std::string();
  }
  return {};
}

}  // namespace

std::vector<std::string> SystemProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

std::string SystemBaseFolder(std::uint32_t ACode) {
  switch (ACode) {
    case 1: return OrBelowHome(AbsoluteVariable("XDG_CONFIG_HOME"), "/.config");
    case 2: return OrBelowHome(AbsoluteVariable("XDG_DATA_HOME"), "/.local/share");
    case 4: return FirstOfList("XDG_CONFIG_DIRS", "/etc/xdg");
    case 5: return UserDir("XDG_PUBLICSHARE_DIR");
    case 6: {
      // xdg-user-dir answers the home folder for a folder the file does not name.
      const std::string documents = UserDir("XDG_DOCUMENTS_DIR");
      return documents.empty() ? HomeFolder() : documents;
    }
    default: return {};  // 3: no integrity levels here
  }
}
