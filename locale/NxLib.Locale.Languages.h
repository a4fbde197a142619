#pragma once
// The language folders beside the program: each folder with a "language.info" is one
// language, named by a locale name ("de-DE") or a decimal locale identifier ("1031").

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>


class TNlsLanguageList;

// How a language is written: 0 left to right, 1 right to left, 2 right to left without
// right alignment, 3 right-to-left reading order only.
using TNlsBiDiMode = int;

class TNlsLanguageInfo {
 public:
  using TAltLocales = std::vector<std::pair<std::string, std::uint32_t>>;

  // A language folder: APath without a trailing separator; "language.info" is read at
  // once. A folder named by a number is that locale identifier's language.
  TNlsLanguageInfo(const std::string& APath, const TNlsLanguageList* AOwner);
  // The language the program carries built in: its texts need no files, and APath (the
  // program's folder) only says where it lives.
  TNlsLanguageInfo(std::string ALangName, std::string ANativeName, std::string ALocaleName, std::uint32_t ALocaleID,
                   const std::string& APath = {}, TAltLocales AAltLocales = {});

  // The folder with a trailing separator.
  const std::string& GetPath() const { return FPath; }
  // The folder's own name.
  const std::string& GetID() const { return FID; }
  const std::string& GetLangName() const { return FLangName; }
  const std::string& GetNativeName() const { return FNativeName; }
  const std::string& GetLocaleName() const { return FLocaleName; }
  std::uint32_t GetLocaleID() const { return FLocaleID; }
  TNlsBiDiMode GetBiDi() const { return FBiDi; }
  const std::string& GetAuthor() const { return FAuthor; }
  void SetAuthor(std::string AValue) { FAuthor = std::move(AValue); }
  // The further locales this language serves, in the order "language.info" lists them.
  const TAltLocales& AltLocaleIDs() const { return FAltLocales; }
  bool GetBuiltIn() const { return FBuiltIn; }
  bool GetInfoAvailable() const { return FInfoAvailable; }
  const TNlsLanguageList* Owner() const { return FOwner; }
  // The two-letter language of the locale name; empty when there is none.
  std::string GetLanguageISO639() const;
  // A number compares with the locale identifier, anything else with the locale name
  // (case-insensitive); an empty text is never the same.
  bool IsSameLocale(const std::string& ALocale) const;
  // Reads "language.info" again; without one (or with an empty one) the folder is no
  // language.
  void ReloadInfo();

 private:
  std::string FPath;
  std::string FID;
  std::string FLangName;
  std::string FLocaleName;
  std::string FNativeName;
  TNlsBiDiMode FBiDi = 0;
  std::string FAuthor;
  TAltLocales FAltLocales;
  bool FInfoAvailable = false;
  std::uint32_t FLocaleID = 0;
  const TNlsLanguageList* FOwner = nullptr;
  bool FBuiltIn = false;
};
using INlsLanguageInfo = std::shared_ptr<TNlsLanguageInfo>;

inline constexpr const char* LanguageInfoFileName = "language.info";

// The languages below one folder, each search answering the first in list order.
class TNlsLanguageList {
 public:
  // ADir with a trailing separator.
  explicit TNlsLanguageList(std::string ADir) : FDir(std::move(ADir)) {}

  // Every folder below the root that has a "language.info", in name order.
  void ReloadList();
  std::size_t Count() const { return FList.size(); }
  // Null out of range.
  INlsLanguageInfo GetLocales(std::size_t AIndex) const;
  void Clear() { FList.clear(); }
  const std::vector<INlsLanguageInfo>& Items() const { return FList; }

  INlsLanguageInfo FindLocale(const std::string& ALocaleName) const;
  INlsLanguageInfo FindAltLocale(const std::string& ALocaleName) const;
  INlsLanguageInfo FindLocaleByID(std::uint32_t AID) const;
  INlsLanguageInfo FindAltLocaleByID(std::uint32_t AID) const;
  // By the two-letter language of the locale name (of an additional locale name).
  INlsLanguageInfo FindLanguage(const std::string& AISO639) const;
  INlsLanguageInfo FindAltLanguage(const std::string& AISO639) const;

 private:
  INlsLanguageInfo FindFirst(const std::function<bool(const TNlsLanguageInfo&)>& AMatch) const;

  std::vector<INlsLanguageInfo> FList;
  std::string FDir;
};

