#pragma once
// The real file system behind the command-line plan.

#include "uCommandLinePlan.h"

class TNxSystemCommandLineFileSystem final : public INxCommandLineFileSystem {
 public:
  bool FileExists(const std::string& AName) override;
  bool FolderExists(const std::string& AName) override;
  bool ReadFile(const std::string& AName, TNxBytes& ABytes) override;
  bool DeleteFile(const std::string& AName) override;
  std::string ExpandEnvironment(const std::string& AText) override;
  std::string AbsolutePath(const std::string& AFolder, const std::string& AName) override;
  std::string CurrentFolder() override;
  std::string TempFolder() override;
};
