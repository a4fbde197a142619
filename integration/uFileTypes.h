#pragma once
// The checksum-list file types the program registers with the shell: the table, the
// queries that tell what is registered, and the operations that write and remove the
// entries (machine-wide ProgIDs and Default Programs capabilities, per-user choices).

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

struct TFileTypeInfo {
  const char* Extension;
  const char* ProgId;
  int IconIndex;  // of the icon in the program file
};

// Indexed 0 to 6; a set of file types is a 7-bit mask, bit n for index n.
inline constexpr std::array<TFileTypeInfo, 7> FileTypes = {{
    {".qvd", "Quorvex.QVD", 2},
    {".sfv", "Quorvex.SFV", 3},
    {".md5", "Quorvex.FileSum", 1},
    {".sha1", "Quorvex.FileSum", 1},
    {".sha256", "Quorvex.FileSum", 1},
    {".sha384", "Quorvex.FileSum", 1},
    {".sha512", "Quorvex.FileSum", 1},
}};
inline constexpr int FileTypeCount = static_cast<int>(FileTypes.size());
inline constexpr std::uint8_t AllFileTypes = 0x7F;

// ProgIDs in registration order; bit n of a ProgID mask stands for entry n.
inline constexpr std::array<const char*, 3> FileTypeProgIds = {"Quorvex.QVD", "Quorvex.FileSum", "Quorvex.SFV"};
inline constexpr std::uint8_t AllProgIds = 7;

inline constexpr char FileTypeBackupValue[] = "Quorvex.Backup";
inline constexpr char RegisteredApplicationName[] = "Quorvex";
inline constexpr char CapabilitiesKey[] = "Software\\Quorvex\\Capabilities";
inline constexpr char ApplicationDescription[] = "Quorvex is a file hash calculator and verifier.";
inline constexpr char ApplicationWebPage[] = "https://quorvex.example/";

// Empty outside 0 to 6.
std::string FileTypeExtension(int AIndex);
std::string FileTypeProgId(int AIndex);
// The open command of a ProgID. The program path is quoted: unquoted, a path with
// blanks would let the shell start a program named by its first words.
std::string FileTypeOpenCommand(const std::string& AProgramPath);

// The file types whose HKEY_CLASSES_ROOT entry names their ProgID (letter case aside).
std::uint8_t GetAssociatedFileTypes();
// The ProgIDs present under HKEY_LOCAL_MACHINE\Software\Classes.
std::uint8_t GetRegisteredProgIds();

// Writes the ProgIDs, the OpenWithProgIds entries and (Vista and later) the Default
// Programs capabilities for all users; true when a ProgID got its icon key.
bool RegisterFileTypes();
// Removes what RegisterFileTypes and AssociateFileTypesForUser wrote below ARoot
// (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER), restoring the defaults they replaced and
// leaving every other program's entries alone.
void UnregisterFileTypes(HKEY ARoot);
// Makes the types in AMask open with the program for the current user, keeping a
// foreign default in "Quorvex.Backup", and gives the others their old default back.
// True when a key of a type in AMask was opened or created.
bool AssociateFileTypesForUser(std::uint8_t AMask);
