#pragma once
// Fixtures made at test time: a fresh folder removed with its contents, files written
// through the system's own API (not through the streams under test), sparse files.
// PatternBytes comes with the scratch folder.

#include <cstdint>
#include <string>

#include "TempFiles.h"

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The support's scratch folder, as the file access tests name files: plain UTF-8 strings
// joined with the system's separator, and the folder's own name (Windows: inside %TEMP%).
class TTestFolder {
 public:
  TTestFolder() : FPath(FFiles.Root()), FLeaf(TTempFiles::Utf8(TTempFiles::FromUtf8(FPath).filename())) {}

  const std::string& Path() const { return FPath; }
  // The folder's own name, without the temporary folder before it.
  const std::string& Leaf() const { return FLeaf; }
  std::string operator/(const std::string& AName) const { return FPath + PathSeparator + AName; }
  // Writes AContents to a file in the folder and returns its full name.
  std::string File(const std::string& AName, const std::string& AContents) const;

 private:
  TTempFiles FFiles;
  std::string FPath;
  std::string FLeaf;
};

bool WriteTestFile(const std::string& APath, const std::string& AContents);
// A file of ASize bytes that takes no disk space, ending with ATail.
bool MakeSparseFile(const std::string& APath, std::int64_t ASize, const std::string& ATail);
bool MakeFolder(const std::string& APath);
std::string CurrentFolder();
bool ChangeFolder(const std::string& APath);
void SetEnvironment(const std::string& AName, const std::string& AValue);

// Goes back to the current folder of its creation.
class TFolderRestorer {
 public:
  TFolderRestorer() : FSaved(CurrentFolder()) {}
  ~TFolderRestorer() { ChangeFolder(FSaved); }
  TFolderRestorer(const TFolderRestorer&) = delete;
  TFolderRestorer& operator=(const TFolderRestorer&) = delete;

 private:
  std::string FSaved;
};
