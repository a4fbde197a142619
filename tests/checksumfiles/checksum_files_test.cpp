// Lists as files: every format saved from a queue and read back, the formats' keys and
// readers, saves that fail without harm, and names resolved against the right folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "ListTestSupport.h"
#include "NxLib.PathNames.h"
#include "NxLib.Stream.h"
#include "TempFiles.h"
#include "uChecksumFiles.h"
#include "uCommonUtils.h"
#include "uText.h"

namespace {

namespace fs = std::filesystem;

// Every format index from 0 up to ChecksumFileFormatCount - 1 is checked: its key must map back to
// the same format, and the factory must give it a writer.
TEST(ChecksumFileFormats, KeysWritersAndReaders) {
  for (int i = 0; i < ChecksumFileFormatCount; ++i) {
    const auto format = static_cast<TChecksumFileFormat>(i);
    const TChecksumFileFormatInfo& info = ChecksumFileFormatInfo(format);
    TChecksumFileFormat back;
    // Only the upper-cased key is looked up, so this also proves that key lookup ignores ASCII
    // letter case. For example, "sha224_bsd" is found as "SHA224_BSD".
    ASSERT_TRUE(ChecksumFileFormatFromKey(UpperCaseAscii(info.Key), back)) << info.Key;
    EXPECT_EQ(back, format);
    EXPECT_NE(CreateChecksumFile(format), nullptr) << info.Key;
  }
  TChecksumFileFormat unused;
  EXPECT_FALSE(ChecksumFileFormatFromKey("sha512-256", unused));
  EXPECT_FALSE(ChecksumFileFormatFromKey("", unused));
  // One past the last format gives a null writer, not a failure.
  EXPECT_EQ(CreateChecksumFile(static_cast<TChecksumFileFormat>(ChecksumFileFormatCount)), nullptr);

  EXPECT_EQ(ChecksumFileFormatInfo(csffSha224sumBsd).Key, "sha224_bsd");
  EXPECT_EQ(ChecksumFileFormatInfo(csffFCIV).Extension, ".xml");
  // dynamic_pointer_cast checks the concrete class the factory builds. Sum-list writers also
  // report their algorithm and their layout.
  auto unix256 = std::dynamic_pointer_cast<TChecksumFileSum>(CreateChecksumFile(csffSha256sumUnix));
  ASSERT_TRUE(unix256);
  EXPECT_EQ(unix256->Hash(), hshSha256);
  EXPECT_EQ(unix256->Layout(), sllUnix);
  EXPECT_TRUE(std::dynamic_pointer_cast<TChecksumBSDFileSum>(CreateChecksumFile(csffMd5sumBsd)));
  EXPECT_TRUE(std::dynamic_pointer_cast<TChecksumQVDFile>(CreateChecksumFile(csffQuorvexXML)));
}

TEST(ChecksumFileFormats, ReadersByExtension) {
  TTempFiles files;
  const std::string fciv = files.Write("list.XML", "<?xml version=\"1.0\"?>\n<fciv></fciv>");
  const std::string other = files.Write("other.xml", "<root/>");
  // Turns a reader into the key of its hash, or "-" when it is not a sum-list reader. A wrong
  // reader type then shows up as a mismatched string.
  auto sumHash = [](const IChecksumFilePtr& AReader) {
    auto sum = std::dynamic_pointer_cast<TChecksumFileSum>(AReader);
    return sum ? std::string(HashKey(sum->Hash())) : std::string("-");
  };
  // Extension case does not matter: ".MD5", ".SHA224" and ".Sha384" all pick sum readers.
  EXPECT_EQ(sumHash(DetectChecksumFileType("a.MD5")), "md5");
  // The extension after the last dot decides, so the ".sha256" in the folder part is ignored and
  // SHA-1 wins.
  EXPECT_EQ(sumHash(DetectChecksumFileType("dir.sha256\\a.sha1")), "sha1");
  EXPECT_EQ(sumHash(DetectChecksumFileType("a.SHA224")), "sha224");
  EXPECT_EQ(sumHash(DetectChecksumFileType("a.sha256")), "sha256");
  EXPECT_EQ(sumHash(DetectChecksumFileType("a.Sha384")), "sha384");
  EXPECT_EQ(sumHash(DetectChecksumFileType("a.sha512")), "sha512");
  EXPECT_TRUE(std::dynamic_pointer_cast<TChecksumSFVFile>(DetectChecksumFileType("a.sfv")));
  EXPECT_TRUE(std::dynamic_pointer_cast<TChecksumQVDFile>(DetectChecksumFileType("a.QVD")));
  EXPECT_TRUE(std::dynamic_pointer_cast<TChecksumFCIVFile>(DetectChecksumFileType(fciv)));
  // None of these has a reader: ".sha2" is not a known extension, "sha256" has no dot, and
  // "other.xml" has a non-FCIV root. The missing ".xml" cannot be read, and an ".xml" file is only
  // recognised by its content.
  for (const std::string& none : {std::string("a.sha2"), std::string("a.txt"), std::string("sha256"), other,
                                  files.Path("missing.xml")})
    EXPECT_EQ(DetectChecksumFileType(none), nullptr) << none;
  EXPECT_TRUE(IsFCIVFile(fciv));
  EXPECT_FALSE(IsFCIVFile(other));
  EXPECT_FALSE(IsFCIVFile(files.Path("missing.xml")));
}

// Only the start of an ".xml" file is read to find its first element: a file far larger
// than memory (sparse, so it takes no disk) is recognised all the same.
TEST(ChecksumFileFormats, FCIVDetectionReadsOnlyTheStart) {
  TTempFiles files;
  const std::string name = files.Path("huge.xml");
  {
    TNxFileStream file(name, fmCreate);
    const std::string start = "<?xml version=\"1.0\"?>\n<FCIV>\n";
    ASSERT_EQ(file.Write(start.data(), static_cast<std::int64_t>(start.size())), static_cast<std::int64_t>(start.size()));
    // 4 << 40 is 4,398,046,511,104 bytes. Writing past that offset leaves a file of about 4 TiB
    // whose middle was never written.
    const std::int64_t end = std::int64_t{4} << 40;
    // Seek returns the new position, so the equality confirms the jump really reached that offset.
    ASSERT_EQ(file.Seek(end, soBeginning), end);
    ASSERT_EQ(file.Write("</FCIV>", 7), 7);
  }
  EXPECT_TRUE(IsFCIVFile(name));
  EXPECT_TRUE(std::dynamic_pointer_cast<TChecksumFCIVFile>(DetectChecksumFileType(name)));
}

// A queue over real files in data/ (a sub-folder, non-ASCII names, an empty file and a
// block), with every algorithm's digest computed; lists are saved into lists/.
class ChecksumListFiles : public testing::Test {
 protected:
  // Builds data/sub/deep for the nested files and lists/ as the only place lists are saved. Later
  // tests compare the contents of lists/ exactly, so nothing else may be written there.
  void SetUp() override {
    fs::create_directories(TTempFiles::FromUtf8(Files.Path("data/sub/deep")));
    fs::create_directories(TTempFiles::FromUtf8(Files.Path("lists")));
    AddFile("data/plain.txt", Bytes("hello"));
    AddFile("data/sub/\xC3\xBCn\xC3\xAF \xE2\x82\xAC.bin", PatternBytes(3000));  // ünï €.bin
    AddFile("data/sub/deep/empty.dat", {});
    // big.bin gets a whole-file record and a block record at offset 4096 for 1000 bytes. The queue
    // then holds five records from four files.
    AddFile("data/big.bin", PatternBytes(10000), 4096, 1000);
  }

  // Writes the file, queues a whole-file record, and stores every algorithm's digest of all the
  // bytes. When ALength is non-zero, Add overwrites `record` with a second record for the block,
  // whose digests come from the slice alone. AOffset + ALength must not pass the end of AData; for
  // big.bin, 4096 + 1000 = 5096, within 10000.
  void AddFile(const std::string& AName, const TNxBytes& AData, std::int64_t AOffset = 0, std::int64_t ALength = 0) {
    const std::string path = Files.Write(AName, AData);
    TNxFileHashInfo* record = nullptr;
    ASSERT_TRUE(Queue.Add(path, record));
    const INxDigestList whole = AllDigestsOf(AData);
    for (const INxDigest& d : *whole) record->SetDigest(d);
    // A zero length means "no block", so this helper cannot queue an empty block.
    if (ALength == 0) return;
    ASSERT_TRUE(Queue.Add(path, record, AOffset, ALength));
    const TNxBytes block(AData.begin() + AOffset, AData.begin() + AOffset + ALength);
    const INxDigestList part = AllDigestsOf(block);
    for (const INxDigest& d : *part) record->SetDigest(d);
  }

  std::string ListPath(TChecksumFileFormat AFormat) const {
    const TChecksumFileFormatInfo& info = ChecksumFileFormatInfo(AFormat);
    return Files.Path(std::string("lists/list_").append(info.Key).append(info.Extension));
  }

  // Returns bare file names in directory order. The callers compare against a single name, so the
  // order does not matter there.
  std::vector<std::string> ListFolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(TTempFiles::FromUtf8(Files.Path("lists"))))
      names.push_back(TTempFiles::Utf8(entry.path().filename()));
    return names;
  }

  // Owns the temporary folder in which every path of this fixture is made.
  TTempFiles Files;
  // The five records that every save in this fixture writes from.
  TNxFileHashList Queue;
};

// The algorithms each format carries, and whether it keeps blocks.
TNxHashes CarriedHashes(TChecksumFileFormat AFormat, bool& ABlocks) {
  // Only the Quorvex XML format keeps block records, and it carries every algorithm. FCIV carries
  // MD5 and SHA-1, and SFV carries CRC32. Any other format is a sum list with one algorithm, which
  // SumListFormat reports; its layout is not needed here.
  ABlocks = AFormat == csffQuorvexXML;
  if (AFormat == csffQuorvexXML) return TNxHashes::All();
  if (AFormat == csffFCIV) return {hshMd5, hshSha1};
  if (AFormat == csffSFV) return {hshCrc32};
  TNxHash hash;
  TSumListLayout layout;
  SumListFormat(AFormat, hash, layout);
  return {hash};
}

TEST_F(ChecksumListFiles, EveryFormatReadsBackWhatItCarries) {
  for (int i = 0; i < ChecksumFileFormatCount; ++i) {
    const auto format = static_cast<TChecksumFileFormat>(i);
    const std::string list = ListPath(format);
    SCOPED_TRACE(list);
    // Every format must save the full queue, including records it does not carry, without error.
    ASSERT_EQ(CreateChecksumFile(format)->SaveToFile(list, &Queue), csfrOK);
    EXPECT_NE(DetectChecksumFileType(list), nullptr);

    TNxFileHashList loaded;
    std::vector<TNxFileHashInfo*> added;
    // The load goes into an empty queue, so every record it creates is a new one; that is why
    // `added` must match the queue's count.
    ASSERT_EQ(LoadChecksumFile(list, CreateChecksumFile(format), &loaded, "", nullptr, &added), csfrOK);
    EXPECT_EQ(static_cast<int>(added.size()), loaded.Count());

    bool blocks;
    const TNxHashes carried = CarriedHashes(format, blocks);
    // Each record is keyed by name, offset and block size. For example, big.bin's block becomes
    // "<path>/big.bin@4096+1000", and each whole file ends in "@0+0". Formats without blocks
    // expect only the whole-file records.
    std::map<std::string, const TNxFileHashInfo*> expected;
    for (const TNxFileHashInfo* r : Queue)
      if (blocks || (r->Offset() == 0 && r->BlockSize() == 0))
        expected[r->FileName() + "@" + std::to_string(r->Offset()) + "+" + std::to_string(r->BlockSize())] = r;
    // With equal counts and every loaded key found below, each expected record is read back.
    ASSERT_EQ(loaded.Count(), static_cast<int>(expected.size()));
    for (const TNxFileHashInfo* r : loaded) {
      const auto found = expected.find(r->FileName() + "@" + std::to_string(r->Offset()) + "+" +
                                       std::to_string(r->BlockSize()));
      ASSERT_NE(found, expected.end()) << r->FileCaption() << " resolved to " << r->FileName();
      EXPECT_EQ(r->FilePathType(), pthDos);
      // A loaded record asks for exactly the algorithms its format carries. Each comparison digest
      // must equal the digest computed in AddFile for the matching original record.
      EXPECT_EQ(r->RequestHashes(), carried);
      ASSERT_TRUE(r->ComparisonDigests());
      EXPECT_EQ(r->ComparisonDigests()->Count(), carried.Count());
      for (TNxHash h : carried) {
        const INxDigest digest = r->GetComparisonDigest(h);
        ASSERT_TRUE(digest) << HashKey(h);
        EXPECT_TRUE(digest->SameDigestInterfaced(found->second->GetDigest(h))) << HashKey(h);
      }
    }
  }
}

// A list read without looking anything up gives the records a read that looks up gives,
// in the same order, once each has taken what a probe learns of its name.
TEST_F(ChecksumListFiles, UnprobedRecordsBecomeTheProbedOnesOnceLookedUp) {
  const fs::path before = fs::current_path();
  std::vector<std::string> lists;
  for (TChecksumFileFormat format : {csffQuorvexXML, csffFCIV, csffSFV, csffSha256sumUnix, csffMd5sumBsd}) {
    lists.push_back(ListPath(format));
    ASSERT_EQ(CreateChecksumFile(format)->SaveToFile(lists.back(), &Queue), csfrOK);
  }
  // Names listed twice, missing, with "..", absolute, and in another folder than the list's.
  const std::string md5 = "5d41402abc4b2a76b9719d911017c592";
  lists.push_back(Files.Write("lists/mixed.md5", md5 + " *../data/plain.txt\n" + md5 + " *missing.txt\n" + md5 +
                                                     " *../data/sub/../plain.txt\n" + md5 + " *" +
                                                     Files.Path("data/sub/deep/empty.dat") + "\n" + md5 +
                                                     " *../data/plain.txt\n"));
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    // Each list is read twice: with an empty base, and with the data folder as the chosen base.
    for (const std::string& base : {std::string(), Files.Path("data")}) {
      TNxFileHashInfoList probed, unprobed;
      ASSERT_EQ(LoadChecksumRecords(list, DetectChecksumFileType(list), base, probed), csfrOK);
      ASSERT_EQ(LoadUnprobedChecksumRecords(list, DetectChecksumFileType(list), base, unprobed), csfrOK);
      // Equal sizes, followed by an index-by-index comparison, require both reads to yield the
      // records in the same order.
      ASSERT_EQ(unprobed.size(), probed.size());
      for (std::size_t i = 0; i < probed.size(); ++i) {
        TNxFileHashInfo& want = *probed[i];
        TNxFileHashInfo& got = *unprobed[i];
        SCOPED_TRACE(want.FileCaption());
        // Before any probe, a record is pending, idle, and has size -1.
        EXPECT_TRUE(got.ProbePending());
        EXPECT_EQ(got.Status(), fhsIdle);
        EXPECT_EQ(got.FileSize(), -1);
        EXPECT_EQ(got.FileCaption(), want.FileCaption());
        EXPECT_EQ(got.Offset(), want.Offset());
        EXPECT_EQ(got.BlockSize(), want.BlockSize());
        EXPECT_EQ(got.RequestHashes(), want.RequestHashes());
        ASSERT_EQ(got.HasComparisonDigestValues(), want.HasComparisonDigestValues());
        if (want.HasComparisonDigestValues()) {
          for (const INxDigest& d : *want.ComparisonDigests())
            EXPECT_TRUE(d->SameDigestInterfaced(got.GetComparisonDigest(d->Algorithm()))) << HashKey(d->Algorithm());
        }
        // The probe is done by hand here. ResolvePath gives the type, the full name and the size,
        // and TakeProbe stores them, after which the record must match the probed one.
        std::string fullName;
        std::int64_t size = -1;
        const TPathType type = ResolvePath(got.FileName(), true, fullName, size);
        got.TakeProbe(type, fullName, size);
        EXPECT_FALSE(got.ProbePending());
        EXPECT_EQ(got.FilePathType(), want.FilePathType());
        EXPECT_EQ(got.Status(), want.Status());
        // A missing file keeps its full name; the read that looks up keeps it as listed.
        if (want.FilePathType() != pthUnknown) {
          EXPECT_EQ(got.FileName(), want.FileName());
          EXPECT_EQ(got.FileSize(), want.FileSize());
        }
      }
    }
  }
  // All twenty reads, two for each of the ten lists, leave the current folder as it was.
  EXPECT_EQ(fs::current_path(), before);

  TNxFileHashInfoList none;
  const std::string empty = Files.Write("lists/empty.md5", "");
  const std::string unrecognised = Files.Write("lists/words.md5", "not a checksum line\n");
  // A missing list reports FileNotFound even with a valid reader.
  EXPECT_EQ(LoadUnprobedChecksumRecords(Files.Path("lists/none.md5"), DetectChecksumFileType(empty), "", none),
            csfrFileNotFound);
  // With no reader, the result is UnrecognizedFormat before the content matters.
  EXPECT_EQ(LoadUnprobedChecksumRecords(empty, nullptr, "", none), csfrUnrecognizedFormat);
  // An empty list file gives BadParameters. A list with only an unparseable line gives
  // UnrecognizedFormat instead.
  EXPECT_EQ(LoadUnprobedChecksumRecords(empty, DetectChecksumFileType(empty), "", none), csfrBadParameters);
  EXPECT_EQ(LoadUnprobedChecksumRecords(unrecognised, DetectChecksumFileType(unrecognised), "", none),
            csfrUnrecognizedFormat);
  // No failing load leaves a record behind in `none`.
  EXPECT_TRUE(none.empty());
}

TEST(ListedNames, JoinedToTheListsFolderByTheirTextAlone) {
  // OnSystem chooses the Windows text or the POSIX text. The cases show ".." climbing above the
  // folder, "." and "sub/.." folding away, absolute and network names kept as they are, and an
  // empty name staying empty.
  const std::string folder = OnSystem("C:\\lists", "/lists");
  const struct {
    std::string Name, Full;
  } cases[] = {
      {"a.txt", OnSystem("C:\\lists\\a.txt", "/lists/a.txt")},
      {OnSystem("sub\\a.txt", "sub/a.txt"), OnSystem("C:\\lists\\sub\\a.txt", "/lists/sub/a.txt")},
      {OnSystem("..\\a.txt", "../a.txt"), OnSystem("C:\\a.txt", "/a.txt")},
      {OnSystem(".\\sub\\..\\a.txt", "./sub/../a.txt"), OnSystem("C:\\lists\\a.txt", "/lists/a.txt")},
      {OnSystem("D:\\other\\a.txt", "/other/a.txt"), OnSystem("D:\\other\\a.txt", "/other/a.txt")},
      {OnSystem("\\\\server\\share\\a.txt", "/other/../a.txt"), OnSystem("\\\\server\\share\\a.txt", "/a.txt")},
      // A name rooted in no drive may be a native object name: left to the look-up.
      {OnSystem("\\Device\\HarddiskVolume1\\a.txt", "//a.txt"), OnSystem("\\Device\\HarddiskVolume1\\a.txt", "/a.txt")},
      {"", ""},
  };
  // Each name is joined to the folder from its text alone; on POSIX, "/other/../a.txt" still folds
  // to "/a.txt".
  for (const auto& c : cases) EXPECT_EQ(ListedNameInFolder(folder, c.Name), c.Full) << c.Name;
  // Plain names are joined without asking the system, and must come out as it would make
  // them; the others look like them but are left to the system's rule.
  for (const std::string name : {"a", "sub/a-b_c.TXT", ".hidden/x.y.z", "COM10", "conx.txt", "a/b/c/d/e/f.bin",
                                 "a.", "sub/./a", "sub//a", "con", "nul.txt", "Aux/a", "lpt1.log", "x\\y",
                                 "a b.txt", "sub/"})
    EXPECT_EQ(ListedNameInFolder(folder, name), ExpandPath(IncludeTrailingPathDelimiter(folder) + name)) << name;
  // Environment variables are expanded before the name is joined.
  EXPECT_EQ(ListedNameInFolder(folder, "%QV_NO_SUCH_VARIABLE_HERE%"),
            OnSystem("C:\\lists\\%QV_NO_SUCH_VARIABLE_HERE%", "/lists/%QV_NO_SUCH_VARIABLE_HERE%"));
}

TEST_F(ChecksumListFiles, SavingOverAReadOnlyListChangesNothing) {
  const std::string list = ListPath(csffSha256sumUnix);
  const IChecksumFilePtr writer = CreateChecksumFile(csffSha256sumUnix);
  ASSERT_EQ(writer->SaveToFile(list, &Queue), csfrOK);
  const TNxBytes before = Bytes("previous list\n");
  Files.Write("lists/list_sha256_unix.sha256", before);
  const fs::path path = TTempFiles::FromUtf8(list);
  // Every write bit is removed, so the list becomes read-only to its owner as well.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  // The save must report AccessDenied rather than replace a read-only list.
  EXPECT_EQ(writer->SaveToFile(list, &Queue), csfrAccessDenied);
  // Owner write is given back before the content is read and compared.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  TNxBytes after;
  ASSERT_TRUE(ReadFileBytes(list, after));
  EXPECT_EQ(after, before);
  // A single entry shows the failed save left no other file beside the list.
  EXPECT_EQ(ListFolderEntries(), std::vector<std::string>{"list_sha256_unix.sha256"});
}

// Saving and the read-only test go through the same long names as every other file call.
TEST_F(ChecksumListFiles, ListsBeyondTwoHundredSixtyCharactersSaveAndLoad) {
  // Two folders of 120 characters each, under the temporary folder, push the full list path past
  // 260 characters.
  const std::string deep = "lists/" + std::string(120, 'x') + "/" + std::string(120, 'y') + "/";
  fs::create_directories(TTempFiles::FromUtf8(Files.Path(deep)));
  const std::string list = Files.Path(deep + "deep.qvd");
  // Guards that the path really exceeds 260 characters, so the test checks what it claims.
  ASSERT_GT(list.size(), 260u);
  ASSERT_EQ(CreateChecksumFile(csffQuorvexXML)->SaveToFile(list, &Queue), csfrOK);
  TNxFileHashList loaded;
  EXPECT_EQ(LoadChecksumFile(list, DetectChecksumFileType(list), &loaded, "", nullptr, nullptr), csfrOK);
  // Quorvex XML keeps blocks, so all five records come back: four files plus big.bin's block.
  EXPECT_EQ(loaded.Count(), Queue.Count());
}

TEST_F(ChecksumListFiles, AFailedSaveLeavesTheOldListAndNoTemporaryFile) {
  const std::string list = ListPath(csffSFV);
  Files.Write("lists/list_sfv.sfv", "old\r\n");
  TNxFileHashList uncalculated;
  TNxFileHashInfo* record = nullptr;
  // The record has no digests, so there is nothing a list could hold for it.
  ASSERT_TRUE(uncalculated.Add(Files.Path("data/plain.txt"), record));
  // A queue without digests gives BadParameters, and so does a null queue.
  EXPECT_EQ(CreateChecksumFile(csffSFV)->SaveToFile(list, &uncalculated), csfrBadParameters);
  EXPECT_EQ(CreateChecksumFile(csffSFV)->SaveToFile(list, nullptr), csfrBadParameters);
  EXPECT_EQ(CreateChecksumFile(csffSFV)->SaveToFile(Files.Path("lists/none.md5"), &uncalculated), csfrBadParameters);
  // A list whose folder does not exist gives AccessDenied.
  EXPECT_EQ(CreateChecksumFile(csffSFV)->SaveToFile(Files.Path("missing/list.sfv"), &Queue), csfrAccessDenied);
  TNxBytes after;
  ASSERT_TRUE(ReadFileBytes(list, after));
  EXPECT_EQ(Text(after), "old\r\n");
  // The old list alone remains, with no temporary file and no file created by the failed saves.
  EXPECT_EQ(ListFolderEntries(), std::vector<std::string>{"list_sfv.sfv"});

  // A successful save replaces the list whole.
  ASSERT_EQ(CreateChecksumFile(csffSFV)->SaveToFile(list, &Queue), csfrOK);
  // The new list names the file relative to the lists folder, with either separator, followed by a
  // space before its CRC.
  ASSERT_TRUE(ReadFileBytes(list, after));
  const std::string text = Text(after);
  EXPECT_TRUE(text.find("../data/plain.txt ") != std::string::npos ||
              text.find("..\\data\\plain.txt ") != std::string::npos)
      << text;
  EXPECT_EQ(ListFolderEntries(), std::vector<std::string>{"list_sfv.sfv"});
}

TEST_F(ChecksumListFiles, LoadResults) {
  const std::string md5 = "5d41402abc4b2a76b9719d911017c592";  // of "hello"
  const std::string list = Files.Write("lists/l.md5", md5 + " *../data/plain.txt\n");
  const std::string empty = Files.Write("lists/empty.md5", "");
  const IChecksumFilePtr reader = DetectChecksumFileType(list);
  TNxFileHashList queue;
  // A null queue gives BadParameters before the list is read.
  EXPECT_EQ(LoadChecksumFile(list, reader, nullptr, "", nullptr, nullptr), csfrBadParameters);
  EXPECT_EQ(LoadChecksumFile(Files.Path("lists/missing.md5"), reader, &queue, "", nullptr, nullptr), csfrFileNotFound);
  // A missing list gives FileNotFound, and a null reader gives UnrecognizedFormat.
  EXPECT_EQ(LoadChecksumFile(list, nullptr, &queue, "", nullptr, nullptr), csfrUnrecognizedFormat);
  EXPECT_EQ(LoadChecksumFile(empty, reader, &queue, "", nullptr, nullptr), csfrBadParameters);
  // None of the failed loads added a record to `queue`.
  EXPECT_EQ(queue.Count(), 0);

  TNxFileHashInfoList records;
  EXPECT_EQ(reader->LoadFromFile(list, nullptr), csfrBadParameters);
  EXPECT_EQ(reader->LoadFromFile(Files.Path("lists/missing.md5"), &records), csfrAccessDenied);
  EXPECT_EQ(reader->LoadFromFile(Files.Path("lists"), &records), csfrAccessDenied);
  EXPECT_TRUE(records.empty());

  // A file already queued takes the list's digest; it is reported as updated.
  TNxFileHashInfo* queued = nullptr;
  ASSERT_TRUE(queue.Add(Files.Path("data/plain.txt"), queued));
  std::vector<TNxFileHashInfo*> updated, added;
  // The listed name resolves to the queued file, so no new record is made and the queued one takes
  // the MD5.
  EXPECT_EQ(LoadChecksumFile(list, reader, &queue, "", &updated, &added), csfrOK);
  EXPECT_EQ(updated, std::vector<TNxFileHashInfo*>{queued});
  EXPECT_TRUE(added.empty());
  ASSERT_TRUE(queued->GetComparisonDigest(hshMd5));
  EXPECT_EQ(queued->GetComparisonDigest(hshMd5)->AsString(dotHexLowerCase), md5);
}

TEST_F(ChecksumListFiles, NamesResolveAgainstTheChosenFolderAndTheCurrentFolderComesBack) {
  // Relative to the data folder, with the system's separators (on POSIX a backslash in a
  // sum list is part of a name).
  const std::string name = OnSystem("sub\\deep\\empty.dat", "sub/deep/empty.dat");
  // The list opens with a ";" comment line and uses CRLF line ends.
  const std::string list =
      Files.Write("lists/win.sha1", "; made elsewhere\r\nda39a3ee5e6b4b0d3255bfef95601890afd80709 *" + name + "\r\n");
  const fs::path before = fs::current_path();
  // The ".sha1" extension gives a SHA-1 sum reader.
  const IChecksumFilePtr reader = DetectChecksumFileType(list);

  TNxFileHashList queue;
  std::vector<TNxFileHashInfo*> added;
  // The data folder is padded with a blank on each side. The file is still found under data/, so
  // the padding does not stop the lookup.
  const std::string blankedFolder = std::string(" ").append(Files.Path("data")).append(" ");
  ASSERT_EQ(LoadChecksumFile(list, reader, &queue, blankedFolder, nullptr, &added), csfrOK);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->FilePathType(), pthDos);
  // Both sides are compared as canonical paths, so differing spellings of the same temporary path
  // still match.
  EXPECT_EQ(fs::path(TTempFiles::FromUtf8(added[0]->FileName())),
            fs::canonical(TTempFiles::FromUtf8(Files.Path("data/sub/deep/empty.dat"))));
  // The caption keeps the name exactly as the list wrote it.
  EXPECT_EQ(added[0]->FileCaption(), name);
  EXPECT_EQ(fs::current_path(), before);

  // Without a chosen folder the list's own folder counts: there the file does not exist.
  TNxFileHashList other;
  added.clear();
  // "." counts as no chosen folder, so the name resolves under lists/, where there is no
  // sub/deep/empty.dat.
  ASSERT_EQ(LoadChecksumFile(list, reader, &other, ".", nullptr, &added), csfrOK);
  ASSERT_EQ(added.size(), 1u);
  // A missing file gets the path type pthUnknown and the status fhsErrorFileNotExist, yet it is
  // still added.
  EXPECT_EQ(added[0]->FilePathType(), pthUnknown);
  EXPECT_EQ(added[0]->Status(), fhsErrorFileNotExist);
  EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
