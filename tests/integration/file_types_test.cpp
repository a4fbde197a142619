// File types: the machine-wide layout, per-user choices with their backup of another
// program's default, and removal that takes only what is ours.

#include <gtest/gtest.h>

#include "IntegrationRegistry.h"
#include "ScratchProgram.h"
#include "uFileTypes.h"

namespace {

const std::string Classes = "Software\\Classes\\";
const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKCU = HKEY_CURRENT_USER;

class FileTypes : public RegistryTest {
 protected:
  TScratchProgram FProgram;
};

TEST_F(FileTypes, RegisteringWritesTheWholeLayoutWithAQuotedOpenCommand) {
  // Zero means no ProgId is registered before the test starts.
  ASSERT_EQ(GetRegisteredProgIds(), 0);
  ASSERT_TRUE(RegisterFileTypes());
  const std::string exe = FProgram.ProgramPath();
  ASSERT_NE(exe.find(' '), std::string::npos) << "the case that needs the quotes";
  // Both the program path and %1 are quoted, so paths with blanks survive as single arguments.
  const std::string command = "\"" + exe + "\" \"%1\"";

  struct Row {
    const char* progId;
    const char* icon;
    std::vector<const char*> extensions;
  };
  const Row rows[] = {
      {"Quorvex.QVD", ",2", {".qvd"}},
      {"Quorvex.FileSum", ",1", {".md5", ".sha1", ".sha256", ".sha384", ".sha512"}},
      {"Quorvex.SFV", ",3", {".sfv"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.progId);
    const std::string key = Classes + r.progId;
    EXPECT_EQ(StringIn(HKLM, key + "\\DefaultIcon", "", OwnView), exe + r.icon);
    EXPECT_EQ(StringIn(HKLM, key + "\\shell\\open\\command", "", OwnView), command);
    EXPECT_EQ(StringIn(HKLM, key + "\\shell", "", OwnView), "open");
    for (const char* extension : r.extensions) {
      // The size is preset to 99 so the check can show it was set to 0. Each OpenWithProgIds entry
      // is an empty REG_NONE value.
      DWORD type = 0, size = 99;
      EXPECT_TRUE(ValueExistsIn(HKLM, Classes + extension + "\\OpenWithProgIds", r.progId, OwnView, &type, &size))
          << extension;
      EXPECT_EQ(type, static_cast<DWORD>(REG_NONE));
      EXPECT_EQ(size, 0u);
      EXPECT_FALSE(ValueExistsIn(HKLM, Classes + extension, "", OwnView)) << "the user's choice is not taken";
    }
  }
  const std::string caps = "Software\\Quorvex\\Capabilities";
  EXPECT_EQ(StringIn(HKLM, caps, "ApplicationName", OwnView), "Quorvex");
  EXPECT_EQ(StringIn(HKLM, caps, "ApplicationDescription", OwnView), "Quorvex is a file hash calculator and verifier.");
  EXPECT_EQ(StringIn(HKLM, caps, "ApplicationIcon", OwnView), exe + ",0");
  EXPECT_EQ(StringIn(HKLM, caps, "ApplicationURL", OwnView).rfind("https://", 0), 0u);
  const std::pair<const char*, const char*> associations[] = {
      {".qvd", "Quorvex.QVD"},        {".sfv", "Quorvex.SFV"},        {".md5", "Quorvex.FileSum"},
      {".sha1", "Quorvex.FileSum"},   {".sha256", "Quorvex.FileSum"}, {".sha384", "Quorvex.FileSum"},
      {".sha512", "Quorvex.FileSum"},
  };
  for (const auto& [extension, progId] : associations)
    EXPECT_EQ(StringIn(HKLM, caps + "\\FileAssociations", extension, OwnView), progId);
  EXPECT_EQ(StringIn(HKLM, "Software\\RegisteredApplications", "Quorvex", OwnView), caps);
  // Every ProgId's bit is set once all three are registered.
  EXPECT_EQ(GetRegisteredProgIds(), AllProgIds);
  EXPECT_FALSE(KeyExistsIn(HKCU, Classes + ".md5", OwnView)) << "nothing for the current user";
}

TEST_F(FileTypes, RegisteringTwiceLeavesTheSameEntries) {
  ASSERT_TRUE(RegisterFileTypes());
  const auto once = FSandbox.Capture();
  ASSERT_TRUE(RegisterFileTypes());
  EXPECT_EQ(FSandbox.Capture(), once);
}

TEST_F(FileTypes, RegisteredProgIdsAreOneBitEach) {
  ASSERT_TRUE(RegisterFileTypes());
  // RegDeleteTreeW removes everything below the key, and RegDeleteKeyW then removes the key, which
  // is empty by then.
  RegDeleteTreeW(HKLM, L"Software\\Classes\\Quorvex.FileSum");
  RegDeleteKeyW(HKLM, L"Software\\Classes\\Quorvex.FileSum");
  // Only the FileSum bit (0b010) drops out, leaving the other two.
  EXPECT_EQ(GetRegisteredProgIds(), 0b101);
}

TEST_F(FileTypes, UnregisteringRemovesOnlyWhatIsOurs) {
  // Another program shares .sfv and owns .sha1; a vendor setting sits under our key.
  WriteStringIn(HKLM, Classes + ".sfv", "Content Type", "text/plain", OwnView);
  WriteStringIn(HKLM, Classes + ".sha1", "", "Other.sha1", OwnView);
  WriteStringIn(HKLM, Classes + ".sha1\\OpenWithProgIds", "Other.sha1", "", OwnView);
  CreateKeyIn(HKLM, Classes + ".sha256\\OpenWithProgIds\\Other.sha256", OwnView);
  WriteStringIn(HKLM, "Software\\Quorvex\\Settings", "kept", "yes", OwnView);
  ASSERT_TRUE(RegisterFileTypes());

  // The extensions that held only our entries lose their whole key. Keys that hold other programs'
  // values or subkeys keep them.
  UnregisterFileTypes(HKLM);

  for (const char* progId : {"Quorvex.QVD", "Quorvex.FileSum", "Quorvex.SFV"})
    EXPECT_FALSE(KeyExistsIn(HKLM, Classes + progId, OwnView)) << progId;
  for (const char* gone : {".qvd", ".md5", ".sha384", ".sha512"})
    EXPECT_FALSE(KeyExistsIn(HKLM, Classes + gone, OwnView)) << gone << " held only our entries";
  EXPECT_EQ(StringIn(HKLM, Classes + ".sfv", "Content Type", OwnView), "text/plain");
  EXPECT_FALSE(KeyExistsIn(HKLM, Classes + ".sfv\\OpenWithProgIds", OwnView));
  EXPECT_EQ(StringIn(HKLM, Classes + ".sha1", "", OwnView), "Other.sha1");
  EXPECT_TRUE(ValueExistsIn(HKLM, Classes + ".sha1\\OpenWithProgIds", "Other.sha1", OwnView));
  EXPECT_FALSE(ValueExistsIn(HKLM, Classes + ".sha1\\OpenWithProgIds", "Quorvex.FileSum", OwnView));
  EXPECT_TRUE(KeyExistsIn(HKLM, Classes + ".sha256\\OpenWithProgIds\\Other.sha256", OwnView))
      << "another program's entry below OpenWithProgIds";
  EXPECT_FALSE(KeyExistsIn(HKLM, "Software\\Quorvex\\Capabilities", OwnView));
  EXPECT_FALSE(ValueExistsIn(HKLM, "Software\\RegisteredApplications", "Quorvex", OwnView));
  EXPECT_EQ(StringIn(HKLM, "Software\\Quorvex\\Settings", "kept", OwnView), "yes");
}

TEST_F(FileTypes, InstallingAndUninstallingLeaveNoTrace) {
  // Registering and then unregistering must return the watched keys to this capture.
  const auto clean = FSandbox.Capture();
  ASSERT_TRUE(RegisterFileTypes());
  UnregisterFileTypes(HKLM);
  EXPECT_EQ(FSandbox.Capture(), clean);
}

// .md5 for the current user, one row per starting default.
TEST_F(FileTypes, PerUserAssociationKeepsAForeignDefaultAndGivesItBack) {
  // File-type bits follow the table index, so .md5, at index 2, is 1 << 2.
  constexpr std::uint8_t md5 = 1u << 2;
  const std::string key = Classes + ".md5";
  struct Row {
    const char* before;  // nullptr: no key at all
    const char* backup;  // expected backup, nullptr: none
  };
  // A foreign default is backed up exactly, blanks included. A blank or empty default is not
  // backed up. Our own ProgId in another letter case counts as ours and is left as it is. With no
  // key at all, nothing is backed up.
  const Row rows[] = {
      {"Other.md5", "Other.md5"},
      {" Other.md5 ", " Other.md5 "},
      {"   ", nullptr},
      {"", nullptr},
      {"quorvex.FILESUM", nullptr},
      {nullptr, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.before ? std::string("\"") + r.before + "\"" : "no key");
    // Removes the key with everything below it, so each row starts from its own default or from no
    // key.
    RegDeleteTreeW(HKCU, L"Software\\Classes\\.md5");
    RegDeleteKeyW(HKCU, L"Software\\Classes\\.md5");
    if (r.before) WriteStringIn(HKCU, key, "", r.before, OwnView);

    EXPECT_TRUE(AssociateFileTypesForUser(md5));
    // The second association must not replace the backup with our own ProgId.
    EXPECT_TRUE(AssociateFileTypesForUser(md5)) << "a second association";
    const bool alreadyOurs = r.before && std::string(r.before) == "quorvex.FILESUM";
    const std::string expectedDefault = alreadyOurs ? r.before : "Quorvex.FileSum";
    EXPECT_EQ(StringIn(HKCU, key, "", OwnView), expectedDefault);
    EXPECT_EQ(StringIn(HKCU, key, "Quorvex.Backup", OwnView), r.backup ? r.backup : "<missing>");

    // Asking for no types returns false, but it clears the association. The default comes back
    // from the backup, or is removed when there was none, even where it was already ours.
    EXPECT_FALSE(AssociateFileTypesForUser(0)) << "no type asked for";
    EXPECT_EQ(StringIn(HKCU, key, "", OwnView), r.backup ? r.backup : "<missing>") << "cleared";
    EXPECT_FALSE(ValueExistsIn(HKCU, key, "Quorvex.Backup", OwnView));
  }
}

TEST_F(FileTypes, PerUserAssociationTouchesOnlyTheChosenTypes) {
  WriteStringIn(HKCU, Classes + ".sha1", "", "Other.sha1", OwnView);
  // Bits 0 and 1 are .qvd and .sfv. Only those get our default, and the foreign .sha1 default
  // stays.
  ASSERT_TRUE(AssociateFileTypesForUser(0b0000001 | 0b0000010));
  EXPECT_EQ(StringIn(HKCU, Classes + ".qvd", "", OwnView), "Quorvex.QVD");
  EXPECT_EQ(StringIn(HKCU, Classes + ".sfv", "", OwnView), "Quorvex.SFV");
  EXPECT_EQ(StringIn(HKCU, Classes + ".sha1", "", OwnView), "Other.sha1");
  EXPECT_FALSE(KeyExistsIn(HKCU, Classes + ".md5", OwnView)) << "unchosen types are not created";
}

TEST_F(FileTypes, UnregisteringForTheUserRestoresHisPreviousChoice) {
  WriteStringIn(HKCU, Classes + ".md5", "", "Other.md5", OwnView);
  ASSERT_TRUE(AssociateFileTypesForUser(AllFileTypes));
  UnregisterFileTypes(HKCU);
  EXPECT_EQ(StringIn(HKCU, Classes + ".md5", "", OwnView), "Other.md5");
  EXPECT_FALSE(ValueExistsIn(HKCU, Classes + ".md5", "Quorvex.Backup", OwnView));
  // .sha1 held only our default, so its whole key is gone rather than left empty.
  EXPECT_FALSE(KeyExistsIn(HKCU, Classes + ".sha1", OwnView)) << "held nothing but our default";
}

TEST_F(FileTypes, AssociatedTypesAreReadFromTheClassesRoot) {
  // Wine's HKEY_CLASSES_ROOT shows the machine-wide classes only.
  WriteStringIn(HKLM, Classes + ".md5", "", "QUORVEX.FILESUM", OwnView);
  WriteStringIn(HKLM, Classes + ".sfv", "", "Quorvex.SFV", OwnView);
  WriteStringIn(HKLM, Classes + ".qvd", "", "Other.qvd", OwnView);
  WriteStringIn(HKLM, Classes + ".sha1", "", "Quorvex.SFV", OwnView);
  EXPECT_EQ(GetAssociatedFileTypes(), 0b0000110);
}

TEST(FileTypeTable, IndexesGiveExtensionAndProgId) {
  EXPECT_EQ(FileTypeExtension(0), ".qvd");
  EXPECT_EQ(FileTypeProgId(1), "Quorvex.SFV");
  EXPECT_EQ(FileTypeProgId(6), "Quorvex.FileSum");
  // There are seven types, at indexes 0 to 6. Index 7 or -1 lies outside the table and gives an
  // empty string.
  EXPECT_EQ(FileTypeExtension(7), "");
  EXPECT_EQ(FileTypeProgId(-1), "");
}

}  // namespace
