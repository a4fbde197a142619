// The key object: opening with and without creating, string and typed values, deleting
// whole trees, and staying inside the view its access names.

#include <gtest/gtest.h>

#include "NxLib.Registry.h"
#include "IntegrationRegistry.h"

namespace {

// Inside a watched key, so the sandbox removes it.
const std::string Base = "Software\\Quorvex\\RegistryTest";
// A class key path, one of the paths that 32-bit and 64-bit programs see separately, as the
// comment in the view test says.
constexpr char ClassKey[] = "Software\\Classes\\CLSID\\{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";

using RegistryKeyObject = RegistryTest;

// Opening without creating fails on a missing key, with ERROR_FILE_NOT_FOUND in LastError and no
// current key; KeyExists only checks and creates nothing.
TEST_F(RegistryKeyObject, OpensWithoutCreatingOnlyWhatExists) {
  TNxRegistry registry(HKEY_CURRENT_USER);
  EXPECT_FALSE(registry.OpenKey(Base, false));
  EXPECT_EQ(registry.LastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(registry.CurrentKey(), nullptr);
  EXPECT_FALSE(registry.KeyExists(Base));

  // Creating opens the deepest key and makes every missing parent on the way.
  ASSERT_TRUE(registry.OpenKey(Base + "\\a\\b", true)) << "missing parents are created";
  EXPECT_EQ(registry.CurrentPath(), Base + "\\a\\b");
  EXPECT_TRUE(registry.KeyExists(Base + "\\a"));
  EXPECT_TRUE(registry.OpenKey(Base + "\\a", false));
  EXPECT_EQ(registry.CurrentPath(), Base + "\\a") << "one open key at a time";
  registry.CloseKey();
  EXPECT_EQ(registry.CurrentKey(), nullptr);
  EXPECT_FALSE(registry.WriteString("x", "y")) << "no key, no value";

  // CreateKey returns success but opens nothing, unlike OpenKey with creation.
  EXPECT_TRUE(registry.CreateKey(Base + "\\c"));
  EXPECT_EQ(registry.CurrentKey(), nullptr) << "creating leaves the open key alone";
  EXPECT_TRUE(KeyExistsIn(HKEY_CURRENT_USER, Base + "\\c", OwnView));
}

TEST_F(RegistryKeyObject, StringsRoundTripAndOtherTypesReadAsMissing) {
  TNxRegistry registry(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(Base, true));
  // Non-ASCII UTF-8 text, used as both name and value, to check conversion to UTF-16 and back.
  const std::string umlauts = "Pr\xC3\xBC" "fsumme \xE2\x82\xAC";
  // An empty name addresses the key's default value.
  EXPECT_TRUE(registry.WriteString("", "default text"));
  EXPECT_TRUE(registry.WriteString(umlauts, umlauts));
  EXPECT_TRUE(registry.WriteString("empty", ""));
  EXPECT_EQ(registry.ReadString(""), "default text");
  EXPECT_EQ(registry.ReadString(umlauts), umlauts);
  // Preset so that a read of the empty value is seen to overwrite it; the one-argument ReadString
  // returns "" for both missing and empty, so only the two-argument form can tell them apart.
  std::string value = "unchanged";
  EXPECT_TRUE(registry.ReadString("empty", value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(registry.ReadString("missing", value));
  EXPECT_EQ(registry.ReadString("missing"), "");
  EXPECT_EQ(StringIn(HKEY_CURRENT_USER, Base, umlauts, OwnView), umlauts) << "stored as UTF-16";

  const HKEY key = registry.CurrentKey();
  const DWORD number = 7;
  // A DWORD written through the raw API: ReadString refuses a value that is not a string, but
  // ValueExists still finds it.
  RegSetValueExW(key, L"number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
  EXPECT_FALSE(registry.ReadString("number", value));
  EXPECT_TRUE(registry.ValueExists("number"));
  // Written by some other tool without its terminator, and unexpanded references.
  RegSetValueExW(key, L"bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abc"), 3 * sizeof(wchar_t));
  // Three characters stored with no terminator come back as exactly three characters.
  EXPECT_EQ(registry.ReadString("bare"), "abc");
  // Eight characters plus a terminator make nine; the value comes back unexpanded, with the
  // reference still in it.
  RegSetValueExW(key, L"expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(L"%TEMP%\\x"), 9 * sizeof(wchar_t));
  EXPECT_EQ(registry.ReadString("expand"), "%TEMP%\\x");
  // A 5000-character value must come back whole.
  const std::string longText(5000, 'L');
  registry.WriteString("long", longText);
  EXPECT_EQ(registry.ReadString("long"), longText);

  EXPECT_TRUE(registry.WriteEmptyValue("none"));
  // Size is preset to 99, so the zero checked below must come from the query.
  DWORD type = 0, size = 99;
  ASSERT_TRUE(ValueExistsIn(HKEY_CURRENT_USER, Base, "none", OwnView, &type, &size));
  EXPECT_EQ(type, static_cast<DWORD>(REG_NONE));
  EXPECT_EQ(size, 0u);

  EXPECT_TRUE(registry.DeleteValue("none"));
  EXPECT_FALSE(registry.ValueExists("none"));
  // A second delete finds nothing and fails.
  EXPECT_FALSE(registry.DeleteValue("none"));
}

TEST_F(RegistryKeyObject, KeyContentsAreSeenThroughTheOpenKey) {
  TNxRegistry registry(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(Base, true));
  EXPECT_FALSE(registry.HasSubKeys());
  EXPECT_FALSE(registry.HasValues());
  // Writing an empty default value is enough for HasValues to become true.
  registry.WriteString("", "");
  EXPECT_TRUE(registry.HasValues()) << "a set default value counts, even an empty one";
  registry.CreateKey(Base + "\\sub");
  EXPECT_TRUE(registry.HasSubKeys());
}

TEST_F(RegistryKeyObject, DeletingAKeyTakesEverythingBelowIt) {
  TNxRegistry registry(HKEY_CURRENT_USER);
  // Builds a below Base with b (holding c and d) and e, plus f as a sibling of a; each create-open
  // moves the open key there and writes v.
  for (const char* path : {"\\a\\b\\c", "\\a\\b\\d", "\\a\\e", "\\f"}) {
    ASSERT_TRUE(registry.OpenKey(Base + path, true));
    registry.WriteString("v", path);
  }
  registry.CloseKey();
  // DeleteKey takes a path from the root and removes the key together with everything below it.
  EXPECT_TRUE(registry.DeleteKey(Base + "\\a"));
  EXPECT_FALSE(KeyExistsIn(HKEY_CURRENT_USER, Base + "\\a", OwnView));
  EXPECT_TRUE(KeyExistsIn(HKEY_CURRENT_USER, Base + "\\f", OwnView)) << "siblings stay";
  EXPECT_FALSE(registry.DeleteKey(Base + "\\a")) << "nothing left to delete";
  EXPECT_FALSE(registry.DeleteKey("")) << "never the root itself";
}

TEST_F(RegistryKeyObject, AccessNamesTheViewForEveryOpenAndDelete) {
  // The class key is one of the keys WOW64 keeps apart for 32- and 64-bit programs.
  for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    // The same path is opened in each view and given a different default value, so the two reads
    // below show which view each write reached.
    TNxRegistry registry(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS | view);
    ASSERT_TRUE(registry.OpenKey(std::string(ClassKey) + "\\InProcServer32\\deeper", true));
    registry.WriteString("", view == KEY_WOW64_32KEY ? "32" : "64");
  }
  const std::string deeper = std::string(ClassKey) + "\\InProcServer32\\deeper";
  EXPECT_EQ(StringIn(HKEY_LOCAL_MACHINE, deeper, "", KEY_WOW64_32KEY), "32");
  EXPECT_EQ(StringIn(HKEY_LOCAL_MACHINE, deeper, "", KEY_WOW64_64KEY), "64");

  TNxRegistry view32(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS | KEY_WOW64_32KEY);
  // View returns only the WOW64 bit of the access, without KEY_ALL_ACCESS.
  EXPECT_EQ(view32.View(), static_cast<REGSAM>(KEY_WOW64_32KEY));
  // Deleting in the 32-bit view removes the whole class tree there and nothing in the 64-bit view.
  EXPECT_TRUE(view32.DeleteKey(ClassKey));
  EXPECT_FALSE(KeyExistsIn(HKEY_LOCAL_MACHINE, ClassKey, KEY_WOW64_32KEY));
  EXPECT_TRUE(KeyExistsIn(HKEY_LOCAL_MACHINE, deeper, KEY_WOW64_64KEY))
      << "the other view keeps its tree";

  TNxRegistry reader(HKEY_LOCAL_MACHINE, KEY_READ | KEY_WOW64_64KEY);
  // A read-only open with the 64-bit view reads the value written there.
  ASSERT_TRUE(reader.OpenKeyReadOnly(std::string(ClassKey) + "\\InProcServer32\\deeper"));
  EXPECT_EQ(reader.ReadString(""), "64");
}

TEST_F(RegistryKeyObject, ReadOnlyOpenRefusesWrites) {
  // The key is created beforehand because a read-only open does not create it.
  CreateKeyIn(HKEY_CURRENT_USER, Base, OwnView);
  TNxRegistry registry(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
  // Even with full access given to the constructor, OpenKeyReadOnly opens for reading only, so the
  // write fails with ERROR_ACCESS_DENIED.
  ASSERT_TRUE(registry.OpenKeyReadOnly(Base));
  EXPECT_FALSE(registry.WriteString("x", "y"));
  EXPECT_EQ(registry.LastError(), ERROR_ACCESS_DENIED);
}

TEST(RegistryError, CarriesTheSystemErrorAndItsText) {
  const ERegistryError error(ERROR_ACCESS_DENIED);
  EXPECT_EQ(error.ErrorCode(), ERROR_ACCESS_DENIED);
  // ERROR_ACCESS_DENIED is 5, so the message must contain the decimal code.
  EXPECT_NE(std::string(error.what()).find("5"), std::string::npos) << error.what();
}

}  // namespace
