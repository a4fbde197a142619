/*
 * Finds and applies the menu's translated texts on Windows. LoadTranslation lists the folders
 * beside the module that hold a "language.info", names the user's and the system's UI languages,
 * lets ChooseLanguageFolder pick a folder, and reads IDs 101 and 102 from its ".lng" file through
 * the UTF-8 reader. Locale names and identifiers come from kernel32's newer entry points when it
 * has them, else from GetLocaleInfoW or the installed-locale cache, which EnumSystemLocalesW fills
 * once per process. The cache and its name index are each built inside a TOnceFilled.
 */
#include "uMenuTranslation.h"

#include <windows.h>

#include <cwchar>
#include <memory>

namespace qvmenu {

// The reinterpret_casts in W and T between char16_t and wchar_t text depend on this.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wchar_t expected");

namespace {

const wchar_t* W(const TText& AText) { return reinterpret_cast<const wchar_t*>(AText.c_str()); }
TText T(const wchar_t* AText) { return TText(reinterpret_cast<const char16_t*>(AText)); }

// Entry points that older systems lack, looked up once.
using TLcidToLocaleName = int(WINAPI*)(LCID, LPWSTR, int, DWORD);
using TLocaleNameToLcid = LCID(WINAPI*)(LPCWSTR, DWORD);

FARPROC Kernel32Proc(const char* AName) {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  return kernel ? GetProcAddress(kernel, AName) : nullptr;
}

TLcidToLocaleName LcidToLocaleNameFunc() {
  // Function-local static, so GetProcAddress runs only on the first call; a null result is kept
  // too, and callers then take their fallback.
  static const auto func = reinterpret_cast<TLcidToLocaleName>(reinterpret_cast<void (*)()>(Kernel32Proc("LCIDToLocaleName")));
  return func;
}

TLocaleNameToLcid LocaleNameToLcidFunc() {
  static const auto func = reinterpret_cast<TLocaleNameToLcid>(reinterpret_cast<void (*)()>(Kernel32Proc("LocaleNameToLCID")));
  return func;
}

bool LocaleInfo(LCID AId, LCTYPE AType, TText& AText) {
  wchar_t buffer[96];
  const int n = GetLocaleInfoW(AId, AType, buffer, 96);
  // The count includes the terminator, so 1 is an empty string and 0 a failure; both mean no
  // information.
  if (n <= 1) return false;
  AText = T(buffer);
  return true;
}

// The installed-locale cache and its fill. EnumSystemLocalesW's callback has no context
// argument; the fill runs under the cache's lock, so one static target suffices.
TOnceFilled<std::vector<TInstalledLocale>> GInstalledLocales;
// Points at the list only while InstalledLocales' fill runs, under the cache's lock; null
// otherwise.
std::vector<TInstalledLocale>* GFillTarget = nullptr;

// Returns TRUE on every path so one unusable locale does not stop the enumeration, and the
// catch-all keeps exceptions from crossing into the system's caller. The locale arrives as
// hexadecimal text, e.g. "00000409" reads as 0x409.
BOOL CALLBACK CollectLocale(LPWSTR AText) {
  try {
    const unsigned long id = std::wcstoul(AText, nullptr, 16);
    if (id == 0) return TRUE;
    TInstalledLocale entry;
    entry.Id = static_cast<std::uint32_t>(id);
    // A locale without a name is skipped, since the index finds entries only by name.
    if (!LocaleNameOf(entry.Id, entry.Name) || entry.Name.empty()) return TRUE;
    LocaleInfo(entry.Id, LOCALE_SISO639LANGNAME, entry.Iso639);
    LocaleInfo(entry.Id, LOCALE_SISO3166CTRYNAME, entry.Iso3166);
    GFillTarget->push_back(std::move(entry));
  } catch (...) {
  }
  return TRUE;
}

// The locale identifier of a name: the system's lookup, else the cache.
std::uint32_t FolderLocaleId(const TText& AName) { return LocaleIdOfName(AName); }

// The cache's names, indexed once, since a "language.info" may ask for any number of names.
const TLocaleNameIndex& InstalledLocaleNames() {
  // A holder of its own: its first fill calls InstalledLocales, which fills the cache under that
  // cache's separate lock.
  static TOnceFilled<std::unique_ptr<TLocaleNameIndex>> index;
  return *index.Get([](std::unique_ptr<TLocaleNameIndex>& AIndex) {
    std::vector<TLocalePair> pairs;
    for (const TInstalledLocale& entry : InstalledLocales()) pairs.push_back({entry.Name, entry.Id});
    AIndex = std::make_unique<TLocaleNameIndex>(std::move(pairs));
  });
}

}  // namespace

bool LocaleNameOf(std::uint32_t ALocaleId, TText& AName) {
  if (const TLcidToLocaleName func = LcidToLocaleNameFunc()) {
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH + 1] = {};
    // The result counts the terminator, so above 1 means a non-empty name; the zeroed buffer is
    // one longer than the size passed, so it stays terminated.
    if (func(ALocaleId, buffer, LOCALE_NAME_MAX_LENGTH, 0) > 1) {
      AName = T(buffer);
      return true;
    }
  }
  // Fallback when the system lacks LCIDToLocaleName: language "en" and country "US" give "en-US".
  TText language, country;
  if (!LocaleInfo(ALocaleId, LOCALE_SISO639LANGNAME, language) ||
      !LocaleInfo(ALocaleId, LOCALE_SISO3166CTRYNAME, country))
    return false;
  AName = language + u"-" + country;
  return true;
}

const std::vector<TInstalledLocale>& InstalledLocales() {
  return GInstalledLocales.Get([](std::vector<TInstalledLocale>& AList) {
    // The callback appends through GFillTarget, so it is set before the enumeration and cleared
    // after it.
    GFillTarget = &AList;
    EnumSystemLocalesW(CollectLocale, LCID_SUPPORTED);
    GFillTarget = nullptr;
  });
}

std::uint32_t LocaleIdOfName(const TText& AName) {
  // An empty name is never looked up.
  if (AName.empty()) return 0;
  if (const TLocaleNameToLcid func = LocaleNameToLcidFunc())
    if (const LCID id = func(W(AName), 0)) return id;
  return InstalledLocaleNames().Find(AName);
}

bool ReadUtf8File(const TText& APath, std::vector<TText>& ALines) {
  ALines.clear();
  const HANDLE file =
      CreateFileW(W(APath), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = false;
  LARGE_INTEGER size{};
  // Language files are small; anything beyond 16 MiB is not one.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= 16 * 1024 * 1024) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // A short read counts as failure.
    if (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size())
      ok = DecodeUtf8Lines(bytes.data(), bytes.size(), ALines);
  }
  CloseHandle(file);
  return ok;
}

std::vector<TLanguageFolder> ListLanguageFolders(const TText& ABaseFolder) {
  std::vector<TLanguageFolder> folders;
  WIN32_FIND_DATAW found;
  // ABaseFolder must end in a backslash; the pattern matches every entry directly below it.
  const HANDLE search = FindFirstFileW(W(ABaseFolder + u"*"), &found);
  if (search == INVALID_HANDLE_VALUE) return folders;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const TText name = T(found.cFileName);
    if (name == u"." || name == u"..") continue;
    TLanguageFolder folder;
    folder.Path = ABaseFolder + name + u"\\";
    std::uint32_t number = 0;
    // A numeric name such as "1033" or "0x409" is an identifier whose name is asked of the system;
    // any other name is kept as written and its identifier looked up.
    if (ReadWholeNumber(name, number)) {
      folder.LocaleId = number;
      if (!LocaleNameOf(number, folder.LocaleName)) folder.LocaleName.clear();
    } else {
      folder.LocaleName = name;
      folder.LocaleId = FolderLocaleId(name);
    }
    std::vector<TText> info;
    // A "language.info" that yields no lines counts as absent, and the folder is then dropped.
    if (ReadUtf8File(folder.Path + u"language.info", info) && !info.empty()) {
      folder.HasInfo = true;
      std::vector<TText> items = AdditionalLocaleItems(info);
      std::vector<TLocalePair> additional;
      additional.reserve(items.size());
      for (TText& item : items) {
        // A numeric item is kept under its system name, and dropped when it has none.
        if (ReadWholeNumber(item, number)) {
          TText itemName;
          if (LocaleNameOf(number, itemName) && !itemName.empty()) additional.push_back({std::move(itemName), number});
        } else {
          // Folders are chosen by an additional locale's name alone: its identifier is not
          // looked up, which spares a system call per name on every right click.
          additional.push_back({std::move(item), 0});
        }
      }
      folder.SetAdditional(std::move(additional));
    }
    if (folder.HasInfo) folders.push_back(std::move(folder));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return folders;
}

void LoadTranslation(const TText& AModulePath, TText& AMenuText, TText& AHelpText) noexcept {
  try {
    // DirectoryPart gives no trailing separator, so one is added.
    const TText base = DirectoryPart(AModulePath) + u"\\";
    const TText moduleName = FileNamePart(AModulePath);
    const std::vector<TLanguageFolder> folders = ListLanguageFolders(base);
    if (folders.empty()) return;
    std::vector<TText> wanted;
    // User language first, then system language: ChooseLanguageFolder tries names in this order.
    for (const LANGID language : {GetUserDefaultUILanguage(), GetSystemDefaultUILanguage()}) {
      TText name;
      if (LocaleNameOf(MAKELCID(language, SORT_DEFAULT), name)) wanted.push_back(name);
    }
    const int chosen = ChooseLanguageFolder(folders, wanted);
    if (chosen < 0) return;
    // The string file is looked for in the folder named by the locale name.
    std::vector<TText> lines;
    // The path is built from LocaleName rather than Path, so a numeric folder is read under the
    // name the system gives for its number.
    if (!ReadUtf8File(base + folders[chosen].LocaleName + u"\\" + moduleName + u".lng", lines)) return;
    const TStringTable table = ParseStringTable(lines, {MenuTextId, HelpTextId});
    // Copies are filled and swapped in at the end, so an exception before the swaps leaves both
    // caller texts unchanged.
    TText menu = AMenuText, help = AHelpText;
    if (const TText* text = FindString(table, MenuTextId)) menu = *text;
    if (const TText* text = FindString(table, HelpTextId)) help = *text;
    AMenuText.swap(menu);
    AHelpText.swap(help);
  } catch (...) {
    // The texts stay as they were.
  }
}

}  // namespace qvmenu
