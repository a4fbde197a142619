/*
 * POSIX helpers the tests use to make files, sparse files and folders, read the working folder and
 * set environment variables. File and folder helpers return false on failure instead of throwing,
 * and CurrentFolder returns an empty string when the folder cannot be read.
 */
#include "../TestFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

bool WriteTestFile(const std::string& APath, const std::string& AContents) {
  const int fd = open(APath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as failure just as an error does, and the descriptor is still closed on
  // the next line.
  const bool ok = write(fd, AContents.data(), AContents.size()) == static_cast<ssize_t>(AContents.size());
  // close runs first and unconditionally, so the descriptor is released even when the write
  // failed; both must succeed for true.
  return close(fd) == 0 && ok;
}

bool MakeSparseFile(const std::string& APath, std::int64_t ASize, const std::string& ATail) {
  const int fd = open(APath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The tail is placed so that its last byte is the file's last byte; e.g. a size of 100 with the
  // tail "end" writes it at offset 97.
  const off_t tailAt = static_cast<off_t>(ASize - static_cast<std::int64_t>(ATail.size()));
  // ftruncate grows the file to ASize filled with zero bytes without writing them, and only the
  // tail is written, which keeps files beyond 4 GiB cheap to make.
  const bool ok = ftruncate(fd, static_cast<off_t>(ASize)) == 0 &&
                  pwrite(fd, ATail.data(), ATail.size(), tailAt) == static_cast<ssize_t>(ATail.size());
  return close(fd) == 0 && ok;
}

bool MakeFolder(const std::string& APath) { return mkdir(APath.c_str(), 0755) == 0; }

std::string CurrentFolder() {
  std::error_code error;
  // The error_code overload reports failure through error instead of throwing, and then yields an
  // empty path, so the result is an empty string.
  return std::filesystem::current_path(error).string();
}

bool ChangeFolder(const std::string& APath) { return chdir(APath.c_str()) == 0; }

void SetEnvironment(const std::string& AName, const std::string& AValue) {
  // The last argument 1 replaces a value already set rather than keeping it.
  setenv(AName.c_str(), AValue.c_str(), 1);
}
