// TSettings: defaults, typed reads of the stored document, setters and their
// notifications, the in-place editing of the algorithm arrays, saving and loading.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

#include "DescribeSettings.h"
#include "uChecksumFormatKeys.h"
#include "uSettings.h"

namespace {

// ASSERT_TRUE in a void helper returns from the helper only, so the calling test goes on after a
// failed load; the tests expect even broken text to load, giving defaults.
void Load(TSettings& S, const std::string& AJson) {
  std::istringstream in(AJson);
  ASSERT_TRUE(S.LoadFromStream(in));
}

// Returns whatever was written, even after recording a failed SaveToStream.
std::string Saved(TSettings& S) {
  std::ostringstream out;
  EXPECT_TRUE(S.SaveToStream(out));
  return out.str();
}

// Serializes the raw value at a dotted path, bypassing the typed getters; the serializer ends each
// result with CRLF.
std::string StoredJson(const TSettings& S, const std::string& APath) {
  return TNxJson::SaveToString(S.Document()->GetPathedValue(APath));
}

TEST(Settings, DefaultsForEveryKey) {
  TSettings s;
  EXPECT_FALSE(s.ReadOnly());
  EXPECT_EQ(s.Language(), "");
  EXPECT_TRUE(s.AutoStartCalc());
  EXPECT_FALSE(s.UseFolderRecursion());
  EXPECT_EQ(s.SelectedHashes(), TNxHashes{hshSha1});
  EXPECT_EQ(s.Height(), -1);
  EXPECT_EQ(s.Width(), -1);
  EXPECT_FALSE(s.Maximized());
  EXPECT_EQ(s.ResultBoxHeight(), -1);
  EXPECT_EQ(s.Left(), -1);
  EXPECT_EQ(s.Top(), -1);
  EXPECT_EQ(s.VirusTotalApiKey(), "");
  EXPECT_TRUE(s.VirusTotalUseHttps());
  EXPECT_TRUE(s.ShowLanguageMenuItem());
  EXPECT_TRUE(s.IgnorePathNotExist());
  EXPECT_FALSE(s.SingleWindow());
  EXPECT_FALSE(s.TrackQueueProgress());
  EXPECT_TRUE(s.AutoSelectFilesOnCompletion());
  EXPECT_EQ(s.MaxRecentFiles(), 10);
  EXPECT_EQ(s.DigestOutputType(), dotHexUpperCase);
  EXPECT_EQ(s.SelectedTextHashes(), TNxHashes{hshSha1});
  EXPECT_FALSE(s.SearchIncludeDigests());
  EXPECT_FALSE(s.SearchUseRegExp());
  EXPECT_EQ(s.HashMenuHeight(), -1);
  EXPECT_EQ(s.HashMenuWidth(), -1);
  // The format is compared through its stored key rather than its index.
  EXPECT_EQ(ChecksumFormatKey(s.SaveChecksumFileFormat()), "qvd");
  EXPECT_TRUE(s.VirusTotalConfirmUpload());
  // Defaults are never stored: a new document holds nothing.
  EXPECT_EQ(s.Document()->Count(), 0);
}

TEST(Settings, StoredValuesAreReadWithTheirTypes) {
  TSettings s;
  Load(s, R"({"read_only": true, "auto_start_calculation": false, "folder_recursion": true,
    "virustotal_api_key": "k3y", "virustotal_use_https": false, "virustotal_confirm_upload": false,
    "display_unresolved_file_paths": false,
    "hashes": ["md5", "SHA512-256"], "string_hashes": null, "digest_output": "BASE32",
    "ui": {"locale": "de-DE", "single_window": true, "track_queue_progress": true,
      "last_save_checksum_file_format": "SHA256_BSD",
      "main_window": {"height": 600.9, "width": -3.7, "maximized": true, "result_box_height": 120,
        "x": 1e300, "y": -1e300, "show_language_menu_item": false, "auto_select_files": false,
        "max_recent_files": 4, "search_include_digests": true, "search_regexp_enabled": true,
        "hash_menu": {"height": 200, "width": 150}}}})");
  EXPECT_TRUE(s.ReadOnly());
  EXPECT_EQ(s.Language(), "de-DE");
  EXPECT_FALSE(s.AutoStartCalc());
  EXPECT_TRUE(s.UseFolderRecursion());
  // Names match without regard to case: SHA512-256 reads as hshSha512256.
  EXPECT_EQ(s.SelectedHashes(), (TNxHashes{hshMd5, hshSha512256}));
  // Numbers are cut toward zero (600.9 gives 600, -3.7 gives -3), and values beyond int, such as
  // 1e300 and -1e300, are clamped to its limits.
  EXPECT_EQ(s.Height(), 600);
  EXPECT_EQ(s.Width(), -3);
  EXPECT_TRUE(s.Maximized());
  EXPECT_EQ(s.ResultBoxHeight(), 120);
  EXPECT_EQ(s.Left(), std::numeric_limits<int>::max());
  EXPECT_EQ(s.Top(), std::numeric_limits<int>::min());
  EXPECT_EQ(s.VirusTotalApiKey(), "k3y");
  EXPECT_FALSE(s.VirusTotalUseHttps());
  EXPECT_FALSE(s.VirusTotalConfirmUpload());
  EXPECT_FALSE(s.ShowLanguageMenuItem());
  // IgnorePathNotExist is read from the display_unresolved_file_paths key and reads false when
  // that key is false.
  EXPECT_FALSE(s.IgnorePathNotExist());
  EXPECT_TRUE(s.SingleWindow());
  EXPECT_TRUE(s.TrackQueueProgress());
  EXPECT_FALSE(s.AutoSelectFilesOnCompletion());
  EXPECT_EQ(s.MaxRecentFiles(), 4);
  EXPECT_EQ(s.DigestOutputType(), dotBase32);
  EXPECT_EQ(s.SelectedTextHashes(), TNxHashes{hshSha1}) << "the parser reads null as undefined: no change";
  EXPECT_TRUE(s.SearchIncludeDigests());
  EXPECT_TRUE(s.SearchUseRegExp());
  EXPECT_EQ(s.HashMenuHeight(), 200);
  EXPECT_EQ(s.HashMenuWidth(), 150);
  // SHA256_BSD matches case-insensitively and is reported in its lower-case key spelling.
  EXPECT_EQ(ChecksumFormatKey(s.SaveChecksumFileFormat()), "sha256_bsd");
}

// Every key gets a value of some other JSON type: each property must still read its
// default, and nothing may throw.
TEST(Settings, StoredValuesOfTheWrongTypeReadAsDefaults) {
  // One document where each known key holds another JSON type: a string for booleans and numbers,
  // a number for strings, and true for everything else, such as the arrays.
  INxJsonValue document = TNxJson::NewValue();
  for (const TSettingsKey& key : SettingsKeys) {
    INxJsonValue wrong = key.Type == jvBoolean  ? TNxJson::NewValue("yes")
                         : key.Type == jvNumber ? TNxJson::NewValue("wide")
                         : key.Type == jvString ? TNxJson::NewValue(12)
                                                : TNxJson::NewValue(true);
    document->SetPathedValue(key.Key, wrong);
  }
  TSettings s;
  Load(s, TNxJson::SaveToString(document));
  EXPECT_EQ(Describe(s), Describe(TSettings()));

  TSettings width;
  Load(width, R"({"ui": {"main_window": {"width": "wide"}}})");
  EXPECT_EQ(width.Width(), -1);
  TSettings notAnObject;
  // A string where an object is expected and an object where an array is expected must both be
  // skipped rather than followed.
  Load(notAnObject, R"({"ui": {"main_window": "tall"}, "hashes": {"md5": true}})");
  EXPECT_EQ(Describe(notAnObject), Describe(TSettings()));
}

TEST(Settings, MissingBrokenOrForeignDocumentsGiveDefaults) {
  // Empty text, an open brace, a trailing comma, an array root, a bare string and raw bytes; the
  // last literal stops at its embedded NUL.
  for (const std::string text : {"", "{", "{\"hashes\": [\"md5\",]", "[1, 2]", "\"text\"", "\xFF\xFE\x00"}) {
    TSettings s;
    // The width set before loading must be gone afterwards: a failed parse replaces the document
    // rather than merging into it.
    s.SetWidth(500);
    Load(s, text);
    EXPECT_EQ(Describe(s), Describe(TSettings())) << text;
    EXPECT_TRUE(s.Document()->IsObject()) << text;
    s.SetHeight(300);  // and the document takes changes again
    EXPECT_EQ(s.Height(), 300) << text;
  }
}

TEST(Settings, SettersStoreNestedKeysAndSurviveASaveAndLoad) {
  TSettings s;
  s.SetLanguage("fr-FR");
  s.SetWidth(1024);
  s.SetHeight(768);
  s.SetHashMenuWidth(90);
  s.SetMaximized(true);
  s.SetAutoStartCalc(false);
  s.SetVirusTotalApiKey("secret");
  s.SetDigestOutputType(dotBase64);
  s.SetSelectedHashes({hshCrc32, hshSha512224});
  // An empty selection is stored as an empty array, not removed.
  s.SetSelectedTextHashes({});
  s.SetSaveChecksumFileFormat(ChecksumFormatIndexFromKey("sfv"));
  EXPECT_EQ(StoredJson(s, "ui.main_window.width"), "1024\r\n");
  EXPECT_EQ(StoredJson(s, "ui.main_window.hash_menu.width"), "90\r\n");
  EXPECT_EQ(StoredJson(s, "ui.locale"), "\"fr-FR\"\r\n");
  EXPECT_EQ(StoredJson(s, "digest_output"), "\"base64\"\r\n");
  // Hashes are written as their lower-case keys, hshSha512224 as sha512-224.
  EXPECT_EQ(StoredJson(s, "hashes"), "[ \"crc32\", \"sha512-224\" ]\r\n");
  EXPECT_EQ(StoredJson(s, "string_hashes"), "[ ]\r\n");

  TSettings loaded;
  Load(loaded, Saved(s));
  EXPECT_EQ(Describe(loaded), Describe(s));
}

TEST(Settings, SavingStampsTheVersionInTheFileLayout) {
  TSettings s;
  // Whatever version the file held is replaced on save by the program's own, and it comes first.
  Load(s, R"({"app_version": "1.0.0.0", "folder_recursion": true})");
  EXPECT_EQ(Saved(s), "\xEF\xBB\xBF{\r\n\t\"app_version\": \"2.8.2.0\",\r\n\t\"folder_recursion\": true\r\n}\r\n");

  TSettings empty;
  // Even an empty document gets the version, so a saved file is never a bare empty object.
  EXPECT_EQ(Saved(empty), "\xEF\xBB\xBF{\r\n\t\"app_version\": \"2.8.2.0\"\r\n}\r\n");
}

TEST(Settings, ReadOnlyFalseRemovesTheKeyAndEmptiedObjects) {
  TSettings s;
  Load(s, R"({"read_only": true})");
  EXPECT_TRUE(s.ReadOnly());
  // false is not stored: the key is removed, and as read_only sits at the top level the root is
  // left empty.
  s.SetReadOnly(false);
  EXPECT_FALSE(s.ReadOnly());
  EXPECT_EQ(TNxJson::SaveToString(s.Document()), "{ }\r\n");
  s.SetReadOnly(true);
  EXPECT_EQ(StoredJson(s, "read_only"), "true\r\n");
}

// The editing keeps what this version does not know: names of other algorithms, other
// values, and the spelling and place of the names it keeps.
TEST(Settings, AlgorithmArraysAreEditedInPlace) {
  // Member-function pointers let one loop body test both algorithm arrays.
  struct TCase {
    TSettingsOption Option;
    void (TSettings::*Set)(TNxHashes);
    TNxHashes (TSettings::*Get)() const;
  };
  for (const TCase& c :
       {TCase{stgSelectedHashes, &TSettings::SetSelectedHashes, &TSettings::SelectedHashes},
        TCase{stgSelectedTextHashes, &TSettings::SetSelectedTextHashes, &TSettings::SelectedTextHashes}}) {
    const std::string key(SettingsKey(c.Option).Key);
    TSettings s;
    // MD5 and SHA1 match case-insensitively; whirlpool is unknown and ignored on read.
    Load(s, "{\"" + key + "\": [\"MD5\", \"whirlpool\", \"SHA1\"]}");
    EXPECT_EQ((s.*c.Get)(), (TNxHashes{hshMd5, hshSha1})) << key;

    (s.*c.Set)({hshSha1});
    EXPECT_EQ(StoredJson(s, key), "[ \"whirlpool\", \"SHA1\" ]\r\n") << key;
    (s.*c.Set)({hshSha1, hshSha256});
    // A newly selected algorithm is appended in lower case after the entries already there.
    EXPECT_EQ(StoredJson(s, key), "[ \"whirlpool\", \"SHA1\", \"sha256\" ]\r\n") << key;
    (s.*c.Set)({hshCrc32, hshSha256});
    // Dropping SHA1 and adding CRC32: sha256 keeps its place and crc32 goes to the end.
    EXPECT_EQ(StoredJson(s, key), "[ \"whirlpool\", \"sha256\", \"crc32\" ]\r\n") << key;
    EXPECT_EQ((s.*c.Get)(), (TNxHashes{hshCrc32, hshSha256})) << key;

    // Non-string entries stay; a duplicate of a name that is still selected stays too, so nothing
    // changes.
    Load(s, "{\"" + key + "\": [7, \"md5\", null, \"md5\"]}");
    (s.*c.Set)({hshMd5});
    EXPECT_EQ(StoredJson(s, key), "[ 7, \"md5\", null, \"md5\" ]\r\n") << key;
    (s.*c.Set)({});
    // An empty selection removes every recognised name, duplicates included, but keeps the foreign
    // entries.
    EXPECT_EQ(StoredJson(s, key), "[ 7, null ]\r\n") << key;

    // A value that is no array is replaced by a new array holding just the selection.
    Load(s, "{\"" + key + "\": \"sha1\"}");
    (s.*c.Set)({hshSha384});
    EXPECT_EQ(StoredJson(s, key), "[ \"sha384\" ]\r\n") << key;
  }
}

TEST(Settings, AlgorithmArraysAreReadByKeyOnly) {
  struct TCase {
    const char* Stored;
    TNxHashes Expected;
  };
  const TCase cases[] = {
      {"[\"crc32\", \"ripemd160\", \"sha224\", \"sha384\", \"sha512\"]",
       {hshCrc32, hshRipeMd160, hshSha224, hshSha384, hshSha512}},
      {"[\"SHA-256\", \"sha2\", 5, \"sha256\"]", {hshSha256}},  // aliases are no keys
      {"[]", {}},
      {"null", {hshSha1}},     // read as undefined, like any value that is no array
      {"\"md5\"", {hshSha1}},  // not an array: the selection stays as it was
      {"{}", {hshSha1}},
  };
  for (const TCase& c : cases) {
    TSettings s;
    Load(s, std::string("{\"hashes\": ") + c.Stored + "}");
    EXPECT_EQ(s.SelectedHashes(), c.Expected) << c.Stored;
    // IsHashSelected agrees with the selection read, including the default kept for non-array
    // values.
    EXPECT_EQ(s.IsHashSelected(hshSha1), c.Expected.Contains(hshSha1)) << c.Stored;
  }
}

TEST(Settings, DigestOutputIsReadByName) {
  struct TCase {
    const char* Stored;
    TNxDigestOutputType Expected;
  };
  // Names match regardless of case but otherwise exactly: an unknown name, a number or a name with
  // a leading space falls back to upper-case hex.
  const TCase cases[] = {{"\"hex_lower_case\"", dotHexLowerCase},
                         {"\"Base64\"", dotBase64},
                         {"\"hex\"", dotHexUpperCase},
                         {"2", dotHexUpperCase},
                         {"\" base32\"", dotHexUpperCase}};
  for (const TCase& c : cases) {
    TSettings s;
    Load(s, std::string("{\"digest_output\": ") + c.Stored + "}");
    EXPECT_EQ(s.DigestOutputType(), c.Expected) << c.Stored;
  }
}

TEST(Settings, OnlyTheOptionsTheWindowFollowsNotifyEverySubscriber) {
  TSettings s;
  std::vector<int> raised, second;
  s.SubscribeOptionChange([&](TSettings& ASender, TSettingsOption AOption) {
    EXPECT_EQ(&ASender, &s);
    raised.push_back(static_cast<int>(AOption));
  });
  // The returned handle identifies this subscription for UnsubscribeOptionChange.
  const int other = s.SubscribeOptionChange([&](TSettings&, TSettingsOption AOption) {
    second.push_back(static_cast<int>(AOption));
  });
  s.SetShowLanguageMenuItem(false);
  s.SetIgnorePathNotExist(false);
  s.SetTrackQueueProgress(true);
  s.SetAutoSelectFilesOnCompletion(true);
  s.SetMaxRecentFiles(5);
  s.SetDigestOutputType(dotHexLowerCase);
  // Each of the six setters raises one event carrying its option's numeric value, in call order.
  EXPECT_EQ(raised, (std::vector<int>{13, 14, 16, 17, 18, 19}));
  EXPECT_EQ(second, raised);
  s.UnsubscribeOptionChange(other);
  s.SetMaxRecentFiles(6);
  // Six: the second subscriber heard all six before it left and nothing after.
  EXPECT_EQ(second.size(), 6u) << "an ended subscription hears no more";
  EXPECT_EQ(raised.back(), 18);

  raised.clear();
  // These setters notify nobody, even though each of them really changes a value.
  s.SetReadOnly(true);
  s.SetLanguage("en");
  s.SetWidth(1);
  s.SetSelectedHashes({hshMd5});
  s.SetSearchUseRegExp(true);
  s.SetSaveChecksumFileFormat(2);
  s.SetSingleWindow(true);
  EXPECT_TRUE(raised.empty());
}

TEST(Settings, ChecksumFormatIsStoredAsItsKey) {
  // Keys match case-insensitively (Sha512_BSD gives 20), but the separator must match exactly, so
  // a hyphen finds nothing and gives -1.
  EXPECT_EQ(ChecksumFormatIndexFromKey("qvd"), 0);
  EXPECT_EQ(ChecksumFormatIndexFromKey("Sha512_BSD"), 20);
  EXPECT_EQ(ChecksumFormatIndexFromKey("sha512-bsd"), -1);

  TSettings s;
  // An unknown key reads as format 0.
  Load(s, R"({"ui": {"last_save_checksum_file_format": "zip"}})");
  EXPECT_EQ(s.SaveChecksumFileFormat(), 0);

  Load(s, R"({"ui": {"last_save_checksum_file_format": "QVD"}})");
  // Setting the format already stored reports success and writes nothing.
  EXPECT_TRUE(s.SetSaveChecksumFileFormat(0));
  EXPECT_EQ(StoredJson(s, "ui.last_save_checksum_file_format"), "\"QVD\"\r\n") << "same format: left alone";
  EXPECT_TRUE(s.SetSaveChecksumFileFormat(ChecksumFormatIndexFromKey("md5_unix")));
  EXPECT_EQ(StoredJson(s, "ui.last_save_checksum_file_format"), "\"md5_unix\"\r\n");
  // Indices outside 0 to ChecksumFormatKeyCount - 1 are refused with false and change nothing.
  EXPECT_FALSE(s.SetSaveChecksumFileFormat(ChecksumFormatKeyCount));
  EXPECT_FALSE(s.SetSaveChecksumFileFormat(-1));
  EXPECT_EQ(ChecksumFormatKey(s.SaveChecksumFileFormat()), "md5_unix");
}

TEST(Settings, RevertToDefaultsForgetsEverything) {
  TSettings s;
  Load(s, R"({"hashes": ["md5"], "digest_output": "base64", "folder_recursion": true})");
  // Clears the document itself, so the getters return defaults and nothing stays stored.
  s.RevertToDefaults();
  EXPECT_EQ(Describe(s), Describe(TSettings()));
  EXPECT_EQ(s.Document()->Count(), 0);
}

}  // namespace
