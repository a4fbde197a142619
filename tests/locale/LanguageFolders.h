#pragma once
// A scratch program folder with language folders in it, and the table locale API with
// chosen interface languages for as long as the fixture lives.

#include <filesystem>
#include <memory>
#include <string>

#include "NxLib.Locale.Api.h"
#include "NxLib.Locale.TableApi.h"
#include "TempFiles.h"

class TLanguageFolders {
 public:
  explicit TLanguageFolders(std::uint16_t AUILanguage = 1033, std::uint16_t ASystemUILanguage = 1033) {
    auto api = std::make_shared<TNxTableLocaleApi>();
    api->SetUILanguages(AUILanguage, ASystemUILanguage);
    SetLocaleApi(api);
  }
  ~TLanguageFolders() { SetLocaleApi(nullptr); }

  // Writes AText (bytes as given) to AFolder/AFile, making the folder.
  void Write(const std::string& AFolder, const std::string& AFile, const std::string& AText) const {
    std::filesystem::create_directories(TTempFiles::FromUtf8(FFiles.Path(AFolder)));
    FFiles.Write(AFolder.empty() ? AFile : AFolder + "/" + AFile, AText);
  }
  void Language(const std::string& AFolder, const std::string& ANativeName, const std::string& AExtra = {}) const {
    Write(AFolder, "language.info", "LanguageName=" + AFolder + "\nNativeName=" + ANativeName + "\n" + AExtra);
  }
  std::string Root() const { return FFiles.Root(); }

 private:
  TTempFiles FFiles;
};
