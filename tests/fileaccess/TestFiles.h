#pragma once
// Fixtures made at test time: a fresh folder removed with its contents, files written
// through the system's own API (not through the streams under test), sparse files.

#include <cstdint>
#include <string>

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// A new folder inside the system's temporary folder (Windows: %TEMP%).
class TTestFolder {
 public:
  TTestFolder();
  ~TTestFolder();
  TTestFolder(const TTestFolder&) = delete;
  TTestFolder& operator=(const TTestFolder&) = delete;

  const std::string& Path() const { return FPath; }
  // The folder's own name, without the temporary folder before it.
  const std::string& Leaf() const { return FLeaf; }
  std::string operator/(const std::string& AName) const { return FPath + PathSeparator + AName; }
  // Writes AContents to a file in the folder and returns its full name.
  std::string File(const std::string& AName, const std::string& AContents) const;

 private:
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

// Bytes whose values depend on their offset, granule number included, so that bytes
// read from the wrong place show.
std::string PatternBytes(std::size_t ACount);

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
