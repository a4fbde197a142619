#pragma once
// Checksum lists as the rest of the program sees them: one reader and writer class per
// format behind IChecksumFile, the writer for a chosen format, the reader for a file
// name, and loading a list into the queue.
//
// Loading fills a plain list of new records owned by the caller; saving writes the
// queue. Nothing here throws for a missing, locked or malformed file: every outcome is
// a TChecksumFileResult.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "uChecksumEntries.h"
#include "uChecksumFileFormats.h"

class IChecksumFile {
 public:
  virtual ~IChecksumFile() = default;
  // Reads the whole file (others may read it meanwhile, not write): csfrAccessDenied when
  // it cannot be opened or read, else the result of LoadFromStream.
  virtual TChecksumFileResult LoadFromFile(const std::string& AFile, TNxFileHashInfoList* AFileList) = 0;
  // Appends a record per entry when the whole content is accepted; nothing otherwise.
  virtual TChecksumFileResult LoadFromStream(std::span<const std::uint8_t> AStream,
                                             TNxFileHashInfoList* AFileList) = 0;
  // Replaces AFile only by a completely written list: the list goes to a temporary file
  // beside it, which is flushed and then renamed over it. Any failure leaves an existing
  // AFile as it was and no temporary file behind. Names are written relative to AFile's
  // folder. csfrAccessDenied when AFile is read-only or cannot be created or replaced.
  virtual TChecksumFileResult SaveToFile(const std::string& AFile, const TNxFileHashList* AFileList) = 0;
  // The list's bytes; names relative to the folder ABasePath.
  virtual TChecksumFileResult SaveToStream(std::string& AStream, const std::string& ABasePath,
                                           const TNxFileHashList* AFileList) = 0;
};
using IChecksumFilePtr = std::shared_ptr<IChecksumFile>;

// Every format's file handling is the same; the formats differ in their text only.
class TChecksumFileCustom : public IChecksumFile {
 public:
  TChecksumFileResult LoadFromFile(const std::string& AFile, TNxFileHashInfoList* AFileList) override;
  TChecksumFileResult LoadFromStream(std::span<const std::uint8_t> AStream, TNxFileHashInfoList* AFileList) override;
  TChecksumFileResult SaveToFile(const std::string& AFile, const TNxFileHashList* AFileList) override;
  TChecksumFileResult SaveToStream(std::string& AStream, const std::string& ABasePath,
                                   const TNxFileHashList* AFileList) override;

  // The list's entries as the format reads them, without making records: no file and no
  // name is touched.
  virtual TChecksumFileResult ParseEntries(std::span<const std::uint8_t> ABytes,
                                           TChecksumFileEntries& AEntries) const = 0;

 protected:
  virtual TChecksumFileResult WriteList(std::string& AOut, const std::string& ABasePath,
                                        const TNxFileHashList& AFileList) const = 0;
};

class TChecksumQVDFile : public TChecksumFileCustom {
 public:
  TChecksumFileResult ParseEntries(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) const override;

 protected:
  TChecksumFileResult WriteList(std::string& AOut, const std::string& ABasePath,
                                const TNxFileHashList& AFileList) const override;
};

class TChecksumFCIVFile : public TChecksumFileCustom {
 public:
  TChecksumFileResult ParseEntries(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) const override;

 protected:
  TChecksumFileResult WriteList(std::string& AOut, const std::string& ABasePath,
                                const TNxFileHashList& AFileList) const override;
};

class TChecksumSFVFile : public TChecksumFileCustom {
 public:
  TChecksumFileResult ParseEntries(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) const override;

 protected:
  TChecksumFileResult WriteList(std::string& AOut, const std::string& ABasePath,
                                const TNxFileHashList& AFileList) const override;
};

// Reads every sum-list layout; AHash is the algorithm of lines that name none. Writes
// the plain layout; the two classes below write theirs.
class TChecksumFileSum : public TChecksumFileCustom {
 public:
  explicit TChecksumFileSum(TNxHash AHash) : TChecksumFileSum(AHash, sllPlain) {}
  TNxHash Hash() const { return FHash; }
  TSumListLayout Layout() const { return FLayout; }
  TChecksumFileResult ParseEntries(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) const override;

 protected:
  TChecksumFileSum(TNxHash AHash, TSumListLayout ALayout) : FHash(AHash), FLayout(ALayout) {}
  TChecksumFileResult WriteList(std::string& AOut, const std::string& ABasePath,
                                const TNxFileHashList& AFileList) const override;

 private:
  TNxHash FHash;
  TSumListLayout FLayout;
};

class TChecksumUnixFileSum : public TChecksumFileSum {
 public:
  explicit TChecksumUnixFileSum(TNxHash AHash) : TChecksumFileSum(AHash, sllUnix) {}
};

class TChecksumBSDFileSum : public TChecksumFileSum {
 public:
  explicit TChecksumBSDFileSum(TNxHash AHash) : TChecksumFileSum(AHash, sllBsd) {}
};

// The writer of AFormat; null for a value outside the enumeration.
IChecksumFilePtr CreateChecksumFile(TChecksumFileFormat AFormat);

// The reader for a list by its extension (ASCII case ignored): ".sfv", ".md5", ".sha1",
// ".sha224", ".sha256", ".sha384", ".sha512", ".qvd", and ".xml" when IsFCIVFile holds.
// Null for anything else. Every list the program writes opens again through it.
IChecksumFilePtr DetectChecksumFileType(const std::string& AFileName);

// Whether the file's first element is "FCIV" (ASCII case ignored), read from the file's
// first 64 KiB only; false for a file that does not exist or cannot be read.
bool IsFCIVFile(const std::string& AFileName);

// Reads the list AFileName with AReader into plain records, appended to ARecords in the
// list's order, names repeated included. Relative names resolve as LoadChecksumFile says.
TChecksumFileResult LoadChecksumRecords(const std::string& AFileName, const IChecksumFilePtr& AReader,
                                        const std::string& ABaseFolder, TNxFileHashInfoList& ARecords);

// The folder a list's relative names start from: ABaseFolder, or, when that is blank or
// ".", the list's own folder.
std::string ListNamesFolder(const std::string& AListName, const std::string& ABaseFolder);
// A listed name as a full name, by its text alone: environment variables expanded, a
// relative name joined to AFolder (a full name, as ListNamesFolder gives it), "." and
// ".." taken out. Nothing is looked up.
std::string ListedNameInFolder(const std::string& AFolder, const std::string& AName);
// The same records as LoadChecksumRecords, for a list too long to look up line by line
// where it is read: every name is made full by ListedNameInFolder, and each record is
// probe-pending (an ordinary path of unknown size, idle) until the file system has been
// asked. The current folder is not touched: any thread may read.
TChecksumFileResult LoadUnprobedChecksumRecords(const std::string& AFileName, const IChecksumFilePtr& AReader,
                                                const std::string& ABaseFolder, TNxFileHashInfoList& ARecords);

// Reads the list AFileName with AReader into AQueue: new files are added (and listed in
// AAdded), files already queued take the list's digests as expected ones (and are listed
// in AUpdated). Relative names resolve against ABaseFolder, or, when that is blank or
// ".", against the list's own folder; the process's current folder is changed for the
// duration of the read and set back. AUpdated and AAdded may be null.
TChecksumFileResult LoadChecksumFile(const std::string& AFileName, const IChecksumFilePtr& AReader,
                                     TNxFileHashList* AQueue, const std::string& ABaseFolder,
                                     std::vector<TNxFileHashInfo*>* AUpdated, std::vector<TNxFileHashInfo*>* AAdded);
