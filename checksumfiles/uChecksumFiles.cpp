/*
 * Loads checksum lists into records and saves the queue as a list, one IChecksumFile class per
 * format. TChecksumFileCustom holds the file handling all formats share: it reads the bytes, asks
 * the format's ParseEntries for entries, and turns accepted entries into records; saving asks the
 * format's WriteList for the text and then writes it to the file. CreateChecksumFile picks a
 * writer by format and DetectChecksumFileType picks a reader by extension. LoadChecksumRecords
 * resolves relative names by switching the process's current folder for the read, while
 * LoadUnprobedChecksumRecords builds full names from text and leaves the current folder alone.
 */
#include "uChecksumFiles.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "NxLib.PathNames.h"
#include "NxLib.SafeFile.h"
#include "uChecksumListText.h"
#include "uChecksumPlatform.h"
#include "uChecksumSFV.h"
#include "uChecksumSum.h"
#include "uChecksumXML.h"
#include "uCommonUtils.h"
#include "uText.h"

namespace {

// The extension with its dot, or empty when there is no dot or the last dot lies in the folder
// part. For example, "dir.v2/list" gives empty because its dot comes before the end of
// ExtractFilePath's part, while "sums/a.md5" gives ".md5".
std::string ExtensionOf(const std::string& AFileName) {
  // The folder part ends at the system's separators (on POSIX a backslash is part of a name).
  const std::size_t dot = AFileName.rfind('.');
  if (dot == std::string::npos || dot < ExtractFilePath(AFileName).size()) return {};
  return AFileName.substr(dot);
}

// The path's UTF-8 bytes copied into a std::string, so that SameTextAscii can compare two folders.
std::string ToUtf8(const std::filesystem::path& APath) {
  const std::u8string text = APath.u8string();
  return std::string(text.begin(), text.end());
}

// Sets the process's current folder for its lifetime and sets the old one back after.
class TCurrentFolderGuard {
 public:
  // Does nothing when the current folder cannot be read or AFolder is empty. When the current
  // folder already equals AFolder (ASCII case ignored), it is not changed either. FChanged becomes
  // true only after a successful change, so the destructor restores only a folder it really left.
  explicit TCurrentFolderGuard(const std::string& AFolder) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error || AFolder.empty()) return;
    FOld = current;
    const std::filesystem::path wanted(std::u8string(AFolder.begin(), AFolder.end()));
    if (SameTextAscii(ToUtf8(current), ToUtf8(wanted))) return;
    std::filesystem::current_path(wanted, error);
    FChanged = !error;
  }
  // Errors from the restore are dropped: a destructor must not throw.
  ~TCurrentFolderGuard() {
    std::error_code error;
    if (FChanged) std::filesystem::current_path(FOld, error);
  }
  // Copies are deleted so the old folder is restored only once.
  TCurrentFolderGuard(const TCurrentFolderGuard&) = delete;
  TCurrentFolderGuard& operator=(const TCurrentFolderGuard&) = delete;

 private:
  std::filesystem::path FOld;
  bool FChanged = false;
};

}  // namespace

// A null list gives csfrBadParameters before the file is opened. Records are appended only when
// parsing returns csfrOK. Running out of memory gives csfrInternalError instead of throwing.
TChecksumFileResult TChecksumFileCustom::LoadFromFile(const std::string& AFile, TNxFileHashInfoList* AFileList) {
  if (!AFileList) return csfrBadParameters;
  try {
    TChecksumFileEntries entries;
    TChecksumFileResult result;
    {
      // The file's bytes go before the records come: a long list is not held twice.
      TNxBytes bytes;
      if (!ReadFileContents(AFile, bytes)) return csfrAccessDenied;
      result = ParseEntries(bytes, entries);
    }
    if (result == csfrOK) MakeChecksumRecords(entries, *AFileList);
    return result;
  } catch (const std::bad_alloc&) {
    return csfrInternalError;
  }
}

TChecksumFileResult TChecksumFileCustom::LoadFromStream(std::span<const std::uint8_t> AStream,
                                                        TNxFileHashInfoList* AFileList) {
  if (!AFileList) return csfrBadParameters;
  try {
    TChecksumFileEntries entries;
    const TChecksumFileResult result = ParseEntries(AStream, entries);
    if (result == csfrOK) MakeChecksumRecords(entries, *AFileList);
    return result;
  } catch (const std::bad_alloc&) {
    return csfrInternalError;
  }
}

// The list's folder comes from the expanded name, so names inside the list are written relative to
// the list's own folder. The whole text is built in memory first; a failed WriteList returns
// before the file is touched.
TChecksumFileResult TChecksumFileCustom::SaveToFile(const std::string& AFile, const TNxFileHashList* AFileList) {
  if (!AFileList) return csfrBadParameters;
  const std::string fullName = ExpandPath(AFile);
  std::string bytes;
  const TChecksumFileResult result = SaveToStream(bytes, ExtractFilePath(fullName), AFileList);
  if (result != csfrOK) return result;
  // Renaming over a file ignores its read-only mark on POSIX; the user's mark wins.
  if (IsReadOnlyFile(fullName) || !ReplaceFileContents(fullName, bytes)) return csfrAccessDenied;
  return csfrOK;
}

// AStream is emptied first and emptied again after running out of memory, so a failed call never
// returns partial text.
TChecksumFileResult TChecksumFileCustom::SaveToStream(std::string& AStream, const std::string& ABasePath,
                                                      const TNxFileHashList* AFileList) {
  AStream.clear();
  if (!AFileList) return csfrBadParameters;
  try {
    return WriteList(AStream, ABasePath, *AFileList);
  } catch (const std::bad_alloc&) {
    AStream.clear();
    return csfrInternalError;
  }
}

TChecksumFileResult TChecksumQVDFile::ParseEntries(std::span<const std::uint8_t> ABytes,
                                                   TChecksumFileEntries& AEntries) const {
  return ParseQVDList(ABytes, AEntries);
}

TChecksumFileResult TChecksumQVDFile::WriteList(std::string& AOut, const std::string& ABasePath,
                                                const TNxFileHashList& AFileList) const {
  return WriteQVDList(AOut, ABasePath, AFileList, NativeListPathStyle());
}

TChecksumFileResult TChecksumFCIVFile::ParseEntries(std::span<const std::uint8_t> ABytes,
                                                    TChecksumFileEntries& AEntries) const {
  return ParseFCIVList(ABytes, AEntries);
}

TChecksumFileResult TChecksumFCIVFile::WriteList(std::string& AOut, const std::string& ABasePath,
                                                 const TNxFileHashList& AFileList) const {
  return WriteFCIVList(AOut, ABasePath, AFileList, NativeListPathStyle());
}

TChecksumFileResult TChecksumSFVFile::ParseEntries(std::span<const std::uint8_t> ABytes,
                                                   TChecksumFileEntries& AEntries) const {
  return ParseSFVList(ABytes, AEntries);
}

TChecksumFileResult TChecksumSFVFile::WriteList(std::string& AOut, const std::string& ABasePath,
                                                const TNxFileHashList& AFileList) const {
  return WriteSFVList(AOut, ABasePath, AFileList, NativeListPathStyle());
}

// The layout is not passed to ParseSumList, so the plain, Unix and BSD classes all read a list the
// same way; FHash only supplies the algorithm for lines that name none.
TChecksumFileResult TChecksumFileSum::ParseEntries(std::span<const std::uint8_t> ABytes,
                                                   TChecksumFileEntries& AEntries) const {
  return ParseSumList(ABytes, FHash, AEntries);
}

TChecksumFileResult TChecksumFileSum::WriteList(std::string& AOut, const std::string& ABasePath,
                                                const TNxFileHashList& AFileList) const {
  return WriteSumList(AOut, ABasePath, AFileList, FHash, FLayout, NativeListPathStyle(), LocalDateTimeText());
}

// The three fixed formats map to their own classes. Every other value goes through SumListFormat,
// which gives a hash and a layout; when it fails, or the layout is none of the three handled, the
// result is null.
IChecksumFilePtr CreateChecksumFile(TChecksumFileFormat AFormat) {
  switch (AFormat) {
    case csffQuorvexXML: return std::make_shared<TChecksumQVDFile>();
    case csffFCIV: return std::make_shared<TChecksumFCIVFile>();
    case csffSFV: return std::make_shared<TChecksumSFVFile>();
    default: break;
  }
  TNxHash hash;
  TSumListLayout layout;
  if (!SumListFormat(AFormat, hash, layout)) return nullptr;
  switch (layout) {
    case sllPlain: return std::make_shared<TChecksumFileSum>(hash);
    case sllUnix: return std::make_shared<TChecksumUnixFileSum>(hash);
    case sllBsd: return std::make_shared<TChecksumBSDFileSum>(hash);
  }
  return nullptr;
}

// An ".xml" list whose content is not FCIV gives null rather than another reader. Each sum
// extension gets the plain-layout reader, which reads every layout.
IChecksumFilePtr DetectChecksumFileType(const std::string& AFileName) {
  const std::string extension = ExtensionOf(AFileName);
  if (SameTextAscii(extension, ".sfv")) return std::make_shared<TChecksumSFVFile>();
  if (SameTextAscii(extension, ".qvd")) return std::make_shared<TChecksumQVDFile>();
  if (SameTextAscii(extension, ".xml"))
    return IsFCIVFile(AFileName) ? std::make_shared<TChecksumFCIVFile>() : nullptr;
  static constexpr struct {
    std::string_view Extension;
    TNxHash Hash;
  } Sums[] = {{".md5", hshMd5},       {".sha1", hshSha1},     {".sha224", hshSha224},
              {".sha256", hshSha256}, {".sha384", hshSha384}, {".sha512", hshSha512}};
  for (const auto& sum : Sums)
    if (SameTextAscii(extension, sum.Extension)) return std::make_shared<TChecksumFileSum>(sum.Hash);
  return nullptr;
}

// A missing file is answered before anything is read. At most FirstElementBytes bytes are read,
// and running out of memory answers false.
bool IsFCIVFile(const std::string& AFileName) {
  // Every dropped ".xml" is asked: a declaration, comments and a document type fit in
  // the first bytes, and a large file then costs no more than a small one.
  constexpr std::size_t FirstElementBytes = 65536;
  if (!FileExistsByName(AFileName)) return false;
  try {
    TNxBytes bytes;
    return ReadFileContents(AFileName, bytes, FirstElementBytes) && IsFCIVDocument(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// A missing file is reported before a missing reader, so a null AReader still gives
// csfrFileNotFound when the file is absent. The guard changes the current folder for the whole
// process until LoadFromFile returns, and its destructor then restores the old folder.
TChecksumFileResult LoadChecksumRecords(const std::string& AFileName, const IChecksumFilePtr& AReader,
                                        const std::string& ABaseFolder, TNxFileHashInfoList& ARecords) {
  if (!FileExistsByName(AFileName)) return csfrFileNotFound;
  if (!AReader) return csfrUnrecognizedFormat;

  // Made absolute first: the current folder is about to change.
  const std::string listName = ExpandPath(AFileName);
  // Records resolve their names against the current folder as they are made.
  TCurrentFolderGuard guard(ListNamesFolder(listName, ABaseFolder));
  return AReader->LoadFromFile(listName, &ARecords);
}

// The base is trimmed of control characters and spaces first. For example, a list "/data/sums.md5"
// with base "" or "." gives the folder of "/data/sums.md5"; with base "other" it gives "other"
// expanded against the current folder.
std::string ListNamesFolder(const std::string& AListName, const std::string& ABaseFolder) {
  const std::string base(TrimControlAndSpace(ABaseFolder));
  return base.empty() || base == "." ? ExtractFilePath(ExpandPath(AListName)) : ExpandPath(base);
}

// Environment expansion runs only when the name holds a '%'. An empty name, or an empty folder,
// returns the name without joining it.
std::string ListedNameInFolder(const std::string& AFolder, const std::string& AName) {
  const std::string name = AName.find('%') == std::string::npos ? AName : ExpandEnvironment(AName);
  if (name.empty() || AFolder.empty()) return name;
  if (IsPlainRelativeName(name)) {
    // What the system's full-name rule makes of it, without asking: a long list's names
    // are mostly such, and that rule was most of the time of reading the list.
    const bool joined = IsPathDelimiter(AFolder.back());
    std::string full;
    full.reserve(AFolder.size() + (joined ? 0 : 1) + name.size());  // made once: a million of them stay
    full += AFolder;
    if (!joined) full += SystemPathDelimiter;
    for (const char c : name) full += c == '/' || c == '\\' ? SystemPathDelimiter : c;
    return full;
  }
#ifdef _WIN32
  // A name rooted in no drive ("\\Device\...") may be a native object name, which
  // resolves only as written: the look-up decides. Shares and drives stand alone.
  if (IsPathDelimiter(name[0]) && (name.size() < 2 || !IsPathDelimiter(name[1]))) return name;
  if (IsPathDelimiter(name[0]) || (name.size() >= 2 && name[1] == ':')) return ExpandPath(name);
#else
  if (name[0] == '/') return ExpandPath(name);
#endif
  // ExpandPath on the joined text removes "." and ".." parts that the plain-name path above never
  // sees.
  return ExpandPath(IncludeTrailingPathDelimiter(AFolder) + name);
}

// ParseEntries lives on TChecksumFileCustom and not on IChecksumFile, so a null reader or any
// other IChecksumFile implementation gives csfrUnrecognizedFormat. The base folder is worked out
// once for all entries.
TChecksumFileResult LoadUnprobedChecksumRecords(const std::string& AFileName, const IChecksumFilePtr& AReader,
                                                const std::string& ABaseFolder, TNxFileHashInfoList& ARecords) {
  if (!FileExistsByName(AFileName)) return csfrFileNotFound;
  const auto* reader = dynamic_cast<const TChecksumFileCustom*>(AReader.get());
  if (!reader) return csfrUnrecognizedFormat;
  try {
    const std::string listName = ExpandPath(AFileName);
    const std::string folder = ListNamesFolder(listName, ABaseFolder);
    TChecksumFileEntries entries;
    TChecksumFileResult result;
    {
      // The file's bytes go before the records come: a long list is not held twice.
      TNxBytes bytes;
      if (!ReadFileContents(listName, bytes)) return csfrAccessDenied;
      result = reader->ParseEntries(bytes, entries);
    }
    if (result != csfrOK) return result;
    ARecords.reserve(ARecords.size() + entries.size());
    for (TChecksumFileEntry& entry : entries) {
      std::string fullName = ListedNameInFolder(folder, entry.Name);
      // The listed name is moved into the record unchanged beside its full name; the entry's
      // offset and block size carry over as they are.
      auto record = std::make_unique<TNxFileHashInfo>(std::move(entry.Name), std::move(fullName), pthDos, -1,
                                                      entry.Offset, entry.BlockSize);
      for (const INxDigest& digest : entry.Digests) record->SetComparisonDigest(digest);
      record->SetRequestHashes(entry.RequestHashes);
      record->SetProbePending();
      ARecords.push_back(std::move(record));
      // Clears what the entry still holds, such as its digests, so the entries shrink while the
      // records grow.
      entry = TChecksumFileEntry();
    }
    return csfrOK;
  } catch (const std::bad_alloc&) {
    ARecords.clear();
    return csfrInternalError;
  }
}

// A null queue is refused before any file is read. The queue is only touched when loading
// succeeded and gave at least one record. Add takes the added list before the updated one, the
// reverse of this function's parameters.
TChecksumFileResult LoadChecksumFile(const std::string& AFileName, const IChecksumFilePtr& AReader,
                                     TNxFileHashList* AQueue, const std::string& ABaseFolder,
                                     std::vector<TNxFileHashInfo*>* AUpdated, std::vector<TNxFileHashInfo*>* AAdded) {
  if (!AQueue) return csfrBadParameters;
  TNxFileHashInfoList records;
  const TChecksumFileResult result = LoadChecksumRecords(AFileName, AReader, ABaseFolder, records);
  if (result == csfrOK && !records.empty()) AQueue->Add(records, AAdded, AUpdated);
  return result;
}
