/*
 * Carries out the command-line plan's file operations with std::filesystem, taking and giving
 * names as UTF-8 text; failures come back as false or an empty string through error codes, not as
 * exceptions.
 */
#include "uCommandLineFileSystem.h"

#include <filesystem>
#include <fstream>

#include "uCommonUtils.h"
#include "uPathNames.h"
#include "uUniversalName.h"

namespace {

std::filesystem::path FromUtf8(const std::string& AName) {
  // The bytes are handed over as char8_t so that the path reads them as UTF-8 rather than in the
  // system's narrow code page.
  return std::filesystem::path(std::u8string(AName.begin(), AName.end()));
}

std::string ToUtf8(const std::filesystem::path& APath) {
  const std::u8string text = APath.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

bool TNxSystemCommandLineFileSystem::FileExists(const std::string& AName) {
  // A folder name is rejected here, so FileExists and FolderExists never both hold for one name.
  return FileExistsByName(AName) && !FolderExists(AName);
}

bool TNxSystemCommandLineFileSystem::FolderExists(const std::string& AName) {
  std::error_code error;
  return std::filesystem::is_directory(FromUtf8(AName), error);
}

bool TNxSystemCommandLineFileSystem::ReadFile(const std::string& AName, TNxBytes& ABytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(FromUtf8(AName), error);
  // The size is checked before anything is allocated; a file larger than FMaxReadSize is refused
  // without being opened.
  if (error || size > FMaxReadSize) return false;
  std::ifstream in(FromUtf8(AName), std::ios::binary);
  if (!in) return false;
  ABytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(ABytes.data()), static_cast<std::streamsize>(size));
  // A short read, as from a file that shrank after its size was taken, gives false.
  return in.gcount() == static_cast<std::streamsize>(size);
}

bool TNxSystemCommandLineFileSystem::DeleteFile(const std::string& AName) {
  std::error_code error;
  return std::filesystem::remove(FromUtf8(AName), error);
}

std::string TNxSystemCommandLineFileSystem::ExpandEnvironment(const std::string& AText) {
  return ::ExpandEnvironment(AText);
}

std::string TNxSystemCommandLineFileSystem::AbsolutePath(const std::string& AFolder, const std::string& AName) {
  return UniversalPathName(ExpandPath(CombinePathName(AFolder, AName)));
}

std::string TNxSystemCommandLineFileSystem::CurrentFolder() {
  std::error_code error;
  return ToUtf8(std::filesystem::current_path(error));
}

std::string TNxSystemCommandLineFileSystem::TempFolder() {
  std::error_code error;
  return ToUtf8(std::filesystem::temp_directory_path(error));
}
