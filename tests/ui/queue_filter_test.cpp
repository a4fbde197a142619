// Filters and search: the one predicate for the full re-filter and for a single
// record, literal and regular-expression search of names and digests, and the captions.

#include <gtest/gtest.h>

#include "TempFiles.h"
#include "NxLib.Locale.NLS.h"
#include "uHash.h"
#include "uQueueFilter.h"
#include "uResStr.h"

namespace {

INxDigest Md5Of(const char* AText) { return CreateHashAlgorithm(hshMd5)->HashFull(AText, std::strlen(AText)); }
INxDigest Sha1Of(const char* AText) { return CreateHashAlgorithm(hshSha1)->HashFull(AText, std::strlen(AText)); }

class QueueFilter : public testing::Test {
 protected:
  TNxFileHashInfo& Item(const std::string& APath) {
    Records.push_back(std::make_unique<TNxFileHashInfo>(APath, APath, pthDos, 10, 0, 0));
    Pointers.push_back(Records.back().get());
    return *Records.back();
  }
  TNxFileHashInfo& Matching(const std::string& APath) {
    TNxFileHashInfo& info = Item(APath);
    info.SetComparisonDigest(Md5Of("abc"));
    info.SetDigest(Md5Of("abc"));
    info.SetStatus(fhsComplete);
    return info;
  }
  TNxFileHashInfo& Mismatching(const std::string& APath) {
    TNxFileHashInfo& info = Item(APath);
    info.SetComparisonDigest(Md5Of("abc"));
    info.SetDigest(Md5Of("abd"));
    info.SetStatus(fhsComplete);
    return info;
  }
  TNxFileHashInfo& Failed(const std::string& APath) {
    TNxFileHashInfo& info = Item(APath);
    info.SetStatus(fhsErrorFileNotExist);
    return info;
  }
  // The paths the full filter shows, and a check that the single-record rule agrees.
  std::vector<std::string> Shown(const TQueueFilterOptions& AOptions) {
    TQueueFilter filter;
    EXPECT_TRUE(filter.SetOptions(AOptions)) << AOptions.Text;
    std::vector<TNxFileHashInfo*> visible;
    filter.Apply(Pointers, visible);
    std::vector<std::string> paths;
    for (TNxFileHashInfo* info : visible) paths.push_back(info->FileName());
    for (TNxFileHashInfo* info : Pointers) {
      const bool inFull = std::find(visible.begin(), visible.end(), info) != visible.end();
      EXPECT_EQ(filter.Passes(*info), inFull) << info->FileName() << " under " << AOptions.Text;
    }
    return paths;
  }
  std::vector<std::unique_ptr<TNxFileHashInfo>> Records;
  std::vector<TNxFileHashInfo*> Pointers;
};

using Paths = std::vector<std::string>;

TEST_F(QueueFilter, LiteralNameSearchIgnoresCase) {
  Item("C:\\Images\\Disk.ISO");
  Item("C:\\a.txt");
  EXPECT_EQ(Shown({qfkAll, "iso"}), Paths{"C:\\Images\\Disk.ISO"});
  EXPECT_EQ(Shown({qfkAll, "DISK.iso"}), Paths{"C:\\Images\\Disk.ISO"});
  EXPECT_EQ(Shown({qfkAll, ""}), (Paths{"C:\\Images\\Disk.ISO", "C:\\a.txt"})) << "an empty text shows everything";
  EXPECT_EQ(Shown({qfkAll, "zzz"}), Paths{});
  // Literal means literal: signs of expressions are plain characters.
  Item("C:\\x\\a.b(1)[2].txt");
  EXPECT_EQ(Shown({qfkAll, ".b(1)[2]"}), Paths{"C:\\x\\a.b(1)[2].txt"});
  EXPECT_EQ(Shown({qfkAll, "c:.a"}), Paths{}) << "the dot is no wildcard without the option";
  EXPECT_EQ(Shown({qfkAll, "c:.a", false, true}), Paths{"C:\\a.txt"});
}

TEST_F(QueueFilter, CaseOfNonAsciiLetters) {
  Item("C:\\Ärger.txt");
  Item("C:\\bär.txt");
  Item("C:\\ÉCOLE\\Straße.doc");
  Item("C:\\ΣΟΦΙΑ.txt");
  Item("C:\\plain.txt");
  EXPECT_EQ(Shown({qfkAll, "ä"}), (Paths{"C:\\Ärger.txt", "C:\\bär.txt"}));
  EXPECT_EQ(Shown({qfkAll, "Ä"}), (Paths{"C:\\Ärger.txt", "C:\\bär.txt"}));
  EXPECT_EQ(Shown({qfkAll, "école"}), Paths{"C:\\ÉCOLE\\Straße.doc"});
  EXPECT_EQ(Shown({qfkAll, "STRASSE"}), Paths{}) << "simple case folding: ß is not SS";
  EXPECT_EQ(Shown({qfkAll, "σοφια"}), Paths{"C:\\ΣΟΦΙΑ.txt"});
  EXPECT_EQ(Shown({qfkAll, "äRGER", false, true}), Paths{"C:\\Ärger.txt"}) << "the expression ignores case alike";
  EXPECT_EQ(Shown({qfkAll, "^c:\\\\\\w+\\.txt$", false, true}),
            (Paths{"C:\\Ärger.txt", "C:\\bär.txt", "C:\\ΣΟΦΙΑ.txt", "C:\\plain.txt"}))
      << "\\w takes letters beyond ASCII";
}

TEST_F(QueueFilter, RegularExpressionsAsTyped) {
  Item("C:\\docs\\Report.TXT");
  Item("c:\\notes.txt");
  Item("D:\\other.txt");
  Item("C:\\data1\\x.bin");
  EXPECT_EQ(Shown({qfkAll, "^c:.*\\.txt$", false, true}), (Paths{"C:\\docs\\Report.TXT", "c:\\notes.txt"}));
  // Lowering the text first would turn \D, \S, \W into \d, \s, \w.
  EXPECT_EQ(Shown({qfkAll, "^\\D+$", false, true}), (Paths{"C:\\docs\\Report.TXT", "c:\\notes.txt", "D:\\other.txt"}));
  EXPECT_EQ(Shown({qfkAll, "^\\S+\\d", false, true}), Paths{"C:\\data1\\x.bin"});
  EXPECT_EQ(Shown({qfkAll, "\\Bther", false, true}), Paths{"D:\\other.txt"});
  EXPECT_EQ(Shown({qfkAll, "^\\P{Lu}", false, true}), Paths{"c:\\notes.txt"})
      << "caseless does not turn a property test round";
  // Ungreedy: the capture ends at the first dot; the match itself still decides.
  EXPECT_EQ(Shown({qfkAll, "^.+\\.", false, true}).size(), 4u);
  // Without the option the same text is searched literally.
  EXPECT_EQ(Shown({qfkAll, "^c:.*\\.txt$", false, false}), Paths{});
}

TEST_F(QueueFilter, BlankTextIsLiteralEvenWithTheOption) {
  Item("C:\\two words.txt");
  Item("C:\\one.txt");
  TQueueFilter filter;
  ASSERT_TRUE(filter.SetOptions({qfkAll, " ", false, true}));
  EXPECT_FALSE(filter.UsesRegularExpression());
  EXPECT_EQ(Shown({qfkAll, " ", false, true}), Paths{"C:\\two words.txt"});
  ASSERT_TRUE(filter.SetOptions({qfkAll, "w", false, true}));
  EXPECT_TRUE(filter.UsesRegularExpression());
}

TEST_F(QueueFilter, AnExpressionThatDoesNotCompileChangesNothing) {
  Item("C:\\abc.txt");
  Item("C:\\def.txt");
  TQueueFilter filter;
  ASSERT_TRUE(filter.SetOptions({qfkAll, "abc", false, true}));
  TQueueFilterError error;
  EXPECT_FALSE(filter.SetOptions({qfkAll, "[abc", false, true}, &error));
  EXPECT_FALSE(error.Message.empty());
  EXPECT_EQ(error.Offset, 4u);
  EXPECT_EQ(filter.Options().Text, "abc") << "the filter in force stays";
  std::vector<TNxFileHashInfo*> visible;
  filter.Apply(Pointers, visible);
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0]->FileName(), "C:\\abc.txt");
  // A kind chosen while the box holds an invalid expression applies with the last valid search.
  TNxFileHashInfo& failed = Item("C:\\abc-failed.txt");
  failed.SetStatus(fhsErrorCannotOpenFile);
  EXPECT_FALSE(filter.SetOptions({qfkErrors, "[abc", false, true}));
  EXPECT_EQ(filter.Options(), (TQueueFilterOptions{qfkErrors, "abc", false, true}));
  filter.Apply(Pointers, visible);
  EXPECT_EQ(visible, std::vector<TNxFileHashInfo*>{&failed});
  EXPECT_FALSE(filter.SetOptions({qfkAll, "(?<", false, true}));
  EXPECT_FALSE(filter.SetOptions({qfkAll, "a{2,1}", false, true}));
  EXPECT_TRUE(filter.SetOptions({qfkAll, "[abc", false, false})) << "literally it is just text";
}

TEST_F(QueueFilter, KindsAndDigestSearch) {
  TNxFileHashInfo& ok = Matching("C:\\ok.bin");
  Mismatching("C:\\bad.bin");
  Failed("C:\\gone.bin");
  Item("C:\\queued.bin");
  EXPECT_EQ(Shown({qfkAll, ""}).size(), 4u);
  EXPECT_EQ(Shown({qfkInvalids, ""}), Paths{"C:\\bad.bin"});
  EXPECT_EQ(Shown({qfkErrors, ""}), Paths{"C:\\gone.bin"});

  // The digests: the first digits of a computed digest, as the user types them (any case).
  const std::string abc = Md5Of("abc")->AsString(dotHexLowerCase);  // 900150983cd24fb0...
  const std::string abd = Md5Of("abd")->AsString(dotHexLowerCase);
  EXPECT_EQ(Shown({qfkAll, abc.substr(0, 10)}), Paths{}) << "digests are not searched without the option";
  EXPECT_EQ(Shown({qfkAll, abc.substr(0, 10), true}), Paths{"C:\\ok.bin"});
  EXPECT_EQ(Shown({qfkAll, Md5Of("abc")->ToString().substr(4, 12), true}), Paths{"C:\\ok.bin"});
  EXPECT_EQ(Shown({qfkAll, "^" + abd.substr(0, 6), true, true}), Paths{"C:\\bad.bin"});
  // A comparison digest alone is not searched: only computed ones.
  EXPECT_EQ(Shown({qfkAll, abc.substr(0, 10), true}).size(), 1u);
  // A digest hit does not show a record that the kind hides.
  EXPECT_EQ(Shown({qfkInvalids, abc.substr(0, 10), true}), Paths{});
  EXPECT_EQ(Shown({qfkInvalids, abd.substr(0, 10), true}), Paths{"C:\\bad.bin"});
  EXPECT_EQ(Shown({qfkErrors, abc.substr(0, 10), true}), Paths{});
  // Names are still searched with the option on; an empty text searches nothing.
  EXPECT_EQ(Shown({qfkAll, "gone", true}), Paths{"C:\\gone.bin"});
  EXPECT_EQ(Shown({qfkAll, "", true}).size(), 4u);
  EXPECT_EQ(Shown({qfkInvalids, "", true}), Paths{"C:\\bad.bin"});

  // Every computed digest is tried, not just the first.
  ok.SetDigest(Sha1Of("abc"));
  EXPECT_EQ(Shown({qfkAll, Sha1Of("abc")->AsString(dotHexLowerCase).substr(0, 12), true}), Paths{"C:\\ok.bin"});
}

TEST_F(QueueFilter, SingleRecordAfterAChange) {
  TNxFileHashInfo& info = Item("C:\\later.bin");
  TQueueFilter filter;
  ASSERT_TRUE(filter.SetOptions({qfkInvalids, "later"}));
  EXPECT_FALSE(filter.Passes(info)) << "queued: not invalid (the quick rule of the original showed it)";
  info.SetComparisonDigest(Md5Of("abc"));
  info.SetDigest(Md5Of("abc"));
  info.SetStatus(fhsComplete);
  EXPECT_FALSE(filter.Passes(info)) << "all digests match";
  info.SetDigest(Md5Of("abd"));
  EXPECT_TRUE(filter.Passes(info));
  ASSERT_TRUE(filter.SetOptions({qfkAll, "^c:\\\\l", false, true}));
  EXPECT_TRUE(filter.Passes(info)) << "the single-record rule uses the expression too";
  ASSERT_TRUE(filter.SetOptions({qfkAll, Md5Of("abd")->ToString().substr(0, 8), true}));
  EXPECT_TRUE(filter.Passes(info)) << "and the digests";
}

TEST_F(QueueFilter, MalformedUtf8InPathsAndText) {
  Item(std::string("C:\\bad\xff\xfe name.txt"));
  Item("C:\\good.txt");
  EXPECT_EQ(Shown({qfkAll, "name.TXT"}).size(), 1u);
  EXPECT_EQ(Shown({qfkAll, "name\\.txt$", false, true}).size(), 1u);
  // Malformed bytes match nothing, not even "." (PCRE2's invalid-UTF matching).
  EXPECT_EQ(Shown({qfkAll, "^c:.*name", false, true}).size(), 0u);
  EXPECT_EQ(Shown({qfkAll, ".", false, true}).size(), 2u);
  // A typed text is UTF-8, but a malformed one must not break the filter.
  EXPECT_EQ(Shown({qfkAll, std::string("\xff")}).size(), 0u);
  TQueueFilter filter;
  EXPECT_FALSE(filter.SetOptions({qfkAll, std::string("\xff"), false, true})) << "an expression must be UTF-8";
}

TEST_F(QueueFilter, ACatastrophicExpressionDoesNotFreezeTheWindow) {
  // Nested quantifiers against names that almost match: exponential backtracking.
  for (int i = 0; i < 2000; ++i) Item("C:\\" + std::string(40, 'a') + std::to_string(i) + "!");
  TQueueFilter filter;
  ASSERT_TRUE(filter.SetOptions({qfkAll, "^c:\\\\(a|aa|a?a)+$", false, true}));
  std::vector<TNxFileHashInfo*> visible;
  filter.Apply(Pointers, visible);
  // No name matches, so every record shown is one whose match hit the limit: without the
  // limit this would not finish. How fast the limit stops it is the benchmark's business.
  EXPECT_EQ(visible.size(), Pointers.size()) << "a match that fails counts as a match";
  // A single record still gets its own try and also counts as a match.
  EXPECT_TRUE(filter.Passes(*Pointers[0]));
}

TEST(QueueFilterCaptions, CountsAndWords) {
  TTempFiles files;
  TNlsManager texts(files.Root(), CreateDefaultTranslation());
  TNxFileHashListStatistics stats;
  EXPECT_EQ(QueueFilterCaptions(0, stats, texts), (TQueueFilterCaptions{"All (0)", "Invalids", "Error"}));
  stats.NoMatch = 1;
  stats.Errors = 2;
  EXPECT_EQ(QueueFilterCaptions(100000, stats, texts), (TQueueFilterCaptions{"All (100000)", "Invalids (1)", "Errors (2)"}));
  EXPECT_EQ(QueueFilterMenuCaption(qfkAll, texts), "Show all");
  EXPECT_EQ(QueueFilterMenuCaption(qfkInvalids, texts), "Show invalids");
  EXPECT_EQ(QueueFilterMenuCaption(qfkErrors, texts), "Show errors");
}

TEST(QueueFilterList, AppliesOverTheQueueInQueueOrder) {
  TNxFileHashList files;
  TNxFileHashInfo* a = nullptr;
  TNxFileHashInfo* b = nullptr;
  TNxFileHashInfo* c = nullptr;
  ASSERT_TRUE(files.Add("C:\\b\\one.txt", "C:\\b\\one.txt", 10, pthDos, a));
  ASSERT_TRUE(files.Add("C:\\a\\two.bin", "C:\\a\\two.bin", 10, pthDos, b));
  ASSERT_TRUE(files.Add("C:\\c\\three.txt", "C:\\c\\three.txt", 10, pthDos, c));
  TQueueFilter filter;
  ASSERT_TRUE(filter.SetOptions({qfkAll, ".TXT"}));
  std::vector<TNxFileHashInfo*> visible;
  filter.Apply(files, visible);
  EXPECT_EQ(visible, (std::vector<TNxFileHashInfo*>{a, c}));
  ASSERT_TRUE(filter.SetOptions({}));
  EXPECT_FALSE(filter.Active());
  filter.Apply(files, visible);
  EXPECT_EQ(visible.size(), 3u);
}

}  // namespace
