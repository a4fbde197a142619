#pragma once
// The real file system behind the command-line plan.

#include <cstdint>

#include "uCommandLinePlan.h"

class TNxSystemCommandLineFileSystem final : public INxCommandLineFileSystem {
 public:
  // A batch file is read whole; a larger file than AMaxReadSize (by default room for
  // hundreds of thousands of paths) is refused rather than exhausting a 32-bit
  // process's memory.
  static constexpr std::uint64_t DefaultMaxReadSize = 64u << 20;
  explicit TNxSystemCommandLineFileSystem(std::uint64_t AMaxReadSize = DefaultMaxReadSize)
      : FMaxReadSize(AMaxReadSize) {}

  bool FileExists(const std::string& AName) override;
  bool FolderExists(const std::string& AName) override;
  bool ReadFile(const std::string& AName, TNxBytes& ABytes) override;
  bool DeleteFile(const std::string& AName) override;
  std::string ExpandEnvironment(const std::string& AText) override;
  std::string AbsolutePath(const std::string& AFolder, const std::string& AName) override;
  std::string CurrentFolder() override;
  std::string TempFolder() override;

 private:
  std::uint64_t FMaxReadSize;
};
