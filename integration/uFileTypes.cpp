/*
 * Maps a file-type index to its extension and ProgId, builds the open command, and reads back
 * which types are associated and which ProgIds are registered. Both results are bit masks in which
 * bit i stands for entry i.
 */
#include "uFileTypes.h"

#include "NxLib.Registry.h"
#include "uText.h"

std::string FileTypeExtension(int AIndex) {
  // Indexes outside 0 to FileTypeCount-1 give "".
  return AIndex >= 0 && AIndex < FileTypeCount ? FileTypes[AIndex].Extension : "";
}

std::string FileTypeProgId(int AIndex) { return AIndex >= 0 && AIndex < FileTypeCount ? FileTypes[AIndex].ProgId : ""; }

// Quotes both the program and the argument, so C:\A B\p.exe gives "C:\A B\p.exe" "%1".
std::string FileTypeOpenCommand(const std::string& AProgramPath) { return "\"" + AProgramPath + "\" \"%1\""; }

std::uint8_t GetAssociatedFileTypes() {
  TNxRegistry registry(HKEY_CLASSES_ROOT, KEY_READ);
  std::uint8_t mask = 0;
  // Reads the merged classes root in the process's own view, because KEY_READ carries no view
  // bits.
  for (int i = 0; i < FileTypeCount; ++i)
    if (registry.OpenKeyReadOnly(FileTypes[i].Extension) &&
        SameTextAscii(registry.ReadString(""), FileTypes[i].ProgId))
      mask |= static_cast<std::uint8_t>(1u << i);
  return mask;
}

std::uint8_t GetRegisteredProgIds() {
  TNxRegistry registry(HKEY_LOCAL_MACHINE, KEY_READ);
  std::uint8_t mask = 0;
  // Bit i stands for FileTypeProgIds[i] and is set when its key exists under HKEY_LOCAL_MACHINE,
  // even if that key cannot be read.
  for (std::size_t i = 0; i < FileTypeProgIds.size(); ++i)
    if (registry.KeyExists(std::string("Software\\Classes\\") + FileTypeProgIds[i]))
      mask |= static_cast<std::uint8_t>(1u << i);
  return mask;
}
