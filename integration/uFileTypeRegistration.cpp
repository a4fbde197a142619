// Writing and removing the file-type entries. Failing keys are skipped: what was
// written shows through the queries, and a half-registered type is still removable.

#include "NxLib.Registry.h"
#include "uFileTypes.h"
#include "uCommonUtils.h"
#include "uText.h"
#include "uWindowsFacts.h"

namespace {

// Paths are taken from the object's root, so this prefix names the classes branch of
// HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
const std::string Classes = "Software\\Classes\\";

// The first matching entry wins, and a ProgId that is not in FileTypes gives icon index 0.
int IconIndexOf(std::string_view AProgId) {
  for (const TFileTypeInfo& type : FileTypes)
    if (type.ProgId == AProgId) return type.IconIndex;
  return 0;
}

// Compares the open key's default value without regard to case; a missing default reads as "" and
// never matches a non-empty ProgId.
bool DefaultIs(const TNxRegistry& ARegistry, const char* AProgId) {
  return SameTextAscii(ARegistry.ReadString(""), AProgId);
}

// The default value the program replaced comes back; without one the default goes.
void RestoreDefault(TNxRegistry& ARegistry) {
  std::string backup;
  // Acts on whatever key the caller left open. The backup is deleted once it has been written
  // back, so a second call removes the default instead.
  if (ARegistry.ReadString(FileTypeBackupValue, backup)) {
    ARegistry.WriteString("", backup);
    ARegistry.DeleteValue(FileTypeBackupValue);
  } else {
    ARegistry.DeleteValue("");
  }
}

// Each OpenKey replaces the previous one, so each of the three blocks depends only on its own open
// succeeding.
void RegisterCapabilities(TNxRegistry& ARegistry, const std::string& AProgramPath) {
  if (ARegistry.OpenKey(CapabilitiesKey, true)) {
    ARegistry.WriteString("ApplicationName", RegisteredApplicationName);
    ARegistry.WriteString("ApplicationDescription", ApplicationDescription);
    ARegistry.WriteString("ApplicationIcon", AProgramPath + ",0");
    ARegistry.WriteString("ApplicationURL", ApplicationWebPage);
  }
  if (ARegistry.OpenKey(std::string(CapabilitiesKey) + "\\FileAssociations", true))
    for (const TFileTypeInfo& type : FileTypes) ARegistry.WriteString(type.Extension, type.ProgId);
  if (ARegistry.OpenKey("Software\\RegisteredApplications", true))
    ARegistry.WriteString(RegisteredApplicationName, CapabilitiesKey);
}

void UnregisterCapabilities(TNxRegistry& ARegistry) {
  if (ARegistry.OpenKey("Software\\RegisteredApplications", false))
    ARegistry.DeleteValue(RegisteredApplicationName);
  // The capabilities go with all their subkeys; their parent key is removed in the next step, and
  // only if it is empty.
  ARegistry.DeleteKey(CapabilitiesKey);
  if (ARegistry.OpenKey("Software\\Quorvex", false) && !ARegistry.HasSubKeys() && !ARegistry.HasValues()) {
    // Closed first, so that no open handle refers to the key being deleted.
    ARegistry.CloseKey();
    ARegistry.DeleteKey("Software\\Quorvex");
  }
}

}  // namespace

bool RegisterFileTypes() {
  const std::string programPath = ProgramPath();
  // Writes under HKEY_LOCAL_MACHINE with no view bits, so the entries go to the process's own
  // view.
  TNxRegistry registry(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  bool result = false;
  for (const char* progId : FileTypeProgIds) {
    const std::string key = Classes + progId;
    // The result is not checked; the DefaultIcon open below decides whether this ProgId counts.
    registry.CreateKey(key);
    if (!registry.OpenKey(key + "\\DefaultIcon", true)) continue;
    // Set to true once any ProgId's icon key opens, even if later keys fail.
    result = true;
    registry.WriteString("", programPath + "," + std::to_string(IconIndexOf(progId)));
    if (registry.OpenKey(key + "\\shell\\open\\command", true))
      registry.WriteString("", FileTypeOpenCommand(programPath));
    // The shell key exists once the command key below it has been created; its default value names
    // open as the verb.
    if (registry.OpenKey(key + "\\shell", false)) registry.WriteString("", "open");
    // Every extension whose ProgId is this one gets a REG_NONE entry under its OpenWithProgIds
    // key.
    for (const TFileTypeInfo& type : FileTypes)
      if (type.ProgId == std::string_view(progId) &&
          registry.OpenKey(Classes + type.Extension + "\\OpenWithProgIds", true))
        registry.WriteEmptyValue(progId, REG_NONE);
  }
  if (WindowsIsVistaOrLater()) RegisterCapabilities(registry, programPath);
  return result;
}

void UnregisterFileTypes(HKEY ARoot) {
  TNxRegistry registry(ARoot, KEY_ALL_ACCESS);
  // Only whether Software\Classes opens matters, so the handle is closed at once; each ProgId that
  // exists is then deleted with all its subkeys.
  if (registry.OpenKey("Software\\Classes", false)) {
    registry.CloseKey();
    for (const char* progId : FileTypeProgIds)
      if (registry.KeyExists(Classes + progId)) registry.DeleteKey(Classes + progId);
  }
  for (const TFileTypeInfo& type : FileTypes) {
    const std::string key = Classes + type.Extension;
    // The subkey goes only when nothing is left in it: another program's entries in
    // OpenWithProgIds (values or keys) must survive.
    bool openWithEmpty = false;
    if (registry.OpenKey(key + "\\OpenWithProgIds", false)) {
      if (registry.ValueExists(type.ProgId)) registry.DeleteValue(type.ProgId);
      // Measured right after this program's entry is removed, while OpenWithProgIds is still the
      // open key.
      openWithEmpty = !registry.HasValues() && !registry.HasSubKeys();
    }
    // Reopening the extension key also closes OpenWithProgIds before it may be deleted; an
    // extension key that does not exist is skipped.
    if (!registry.OpenKey(key, false)) continue;
    if (openWithEmpty) registry.DeleteKey(key + "\\OpenWithProgIds");
    // The default is restored only while it still names this ProgId, so a default that another
    // program set in the meantime is left alone.
    if (DefaultIs(registry, type.ProgId)) RestoreDefault(registry);
    // The extension key goes only when nothing is left in it, for example once an empty
    // OpenWithProgIds and this program's default have both been removed.
    if (!registry.HasSubKeys() && !registry.HasValues()) {
      registry.CloseKey();
      registry.DeleteKey(key);
    }
  }
  // Removes the capabilities under ARoot, whichever root the caller passed.
  if (WindowsIsVistaOrLater()) UnregisterCapabilities(registry);
}

// Bit i of AMask stands for FileTypes[i]. With AMask 0b101, types 0 and 2 become the current
// user's default, and type 1, if its default is this program's ProgId, gets its previous default
// back.
bool AssociateFileTypesForUser(std::uint8_t AMask) {
  TNxRegistry registry(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
  bool result = false;
  for (int i = 0; i < FileTypeCount; ++i) {
    const TFileTypeInfo& type = FileTypes[i];
    const std::string key = Classes + type.Extension;
    if (AMask & (1u << i)) {
      // result becomes true once any selected extension key can be opened or created.
      if (!registry.OpenKey(key, true)) continue;
      result = true;
      const std::string old = registry.ReadString("");
      // If the default is already this ProgId, nothing is written, which also keeps an earlier
      // backup from being overwritten with the ProgId itself.
      if (SameTextAscii(old, type.ProgId)) continue;
      // A blank previous default is not backed up, so clearing the bit later removes the default
      // instead of restoring blanks.
      if (!TrimControlAndSpace(old).empty()) registry.WriteString(FileTypeBackupValue, old);
      registry.WriteString("", type.ProgId);
    } else if (registry.OpenKey(key, false) && DefaultIs(registry, type.ProgId)) {
      RestoreDefault(registry);
    }
  }
  return result;
}
