// Digest values: text forms, parsing, comparison and wiping.

#include <gtest/gtest.h>

#include "uHash.h"

namespace {

// A null pointer with zero length hashes the empty message.
INxDigest EmptyMessageDigest(TNxHash AHash) { return CreateHashAlgorithm(AHash)->HashFull(nullptr, 0); }

const char* const Sha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// A digest made from an algorithm alone holds no value, so every text form renders as an empty
// string, and so does an out-of-range form value such as 7.
TEST(Digest, EmptyValueHasNoTextInAnyForm) {
  TNxDigest d(hshSha1);
  for (auto form : {dotHexLowerCase, dotHexUpperCase, dotBase32, dotBase64}) EXPECT_EQ(d.AsString(form), "");
  EXPECT_TRUE(d.IsEmpty());
  EXPECT_EQ(d.AsString(static_cast<TNxDigestOutputType>(7)), "");
}

// ToString gives upper-case hex.
TEST(Digest, RendersTheFourForms) {
  const INxDigest md5 = EmptyMessageDigest(hshMd5);
  EXPECT_EQ(md5->AsString(dotHexLowerCase), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5->ToString(), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(md5->AsString(dotBase32), "2QOYZWMPACZAJ2MABGMOZ6CCPY======");
  EXPECT_EQ(md5->AsString(dotBase64), "1B2M2Y8AsgTpgAmY7PhCfg==");
}

// Hex parsing takes any letter case but needs exactly the algorithm's length in hex digits, 64 for
// SHA-256. So 63 or 65 digits, a 'g', a leading space, or a two-byte UTF-8 character in place of
// the last two digits all fail.
TEST(Digest, HexParsingNeedsTheAlgorithmsLengthAndHexDigits) {
  const std::string good = Sha256Abc;
  struct Row {
    std::string text;
    bool ok;
  };
  std::string upper = good;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string mixed = good;
  for (std::size_t i = 0; i < mixed.size(); i += 3) mixed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[i])));
  std::string withG = good;
  withG[17] = 'g';
  const Row rows[] = {
      {good, true},           {upper, true},          {mixed, true},   {good.substr(0, 63), false},
      {good + "a", false},    {withG, false},         {"", false},     {std::string(" ").append(good, 1), false},
      {good.substr(0, 62) + "\xC3\xA4", false},
  };
  // The hex form given does not set the case accepted: upper-case text parses under the lower-case
  // form, and the reverse.
  for (auto form : {dotHexLowerCase, dotHexUpperCase}) {
    for (const Row& r : rows) {
      TNxDigest d(hshSha256);
      // A value is set first so the test can see that a failed parse leaves it in place.
      d.SetValue({1, 2, 3});
      EXPECT_EQ(d.SetValueFromString(r.text, form), r.ok) << r.text;
      if (r.ok)
        EXPECT_EQ(d.AsString(dotHexLowerCase), good);
      else
        EXPECT_EQ(d.Value(), (TNxBytes{1, 2, 3})) << "a failed parse keeps the old value";
    }
  }
}

// Base forms parse through the lenient decoder: line breaks are skipped and the first other
// character ends the text, so trailing words are ignored.
TEST(Digest, BaseFormsAlwaysParse) {
  const INxDigest md5 = EmptyMessageDigest(hshMd5);
  TNxDigest d(hshMd5);
  std::string lower = md5->AsString(dotBase32);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_TRUE(d.SetValueFromString(lower.substr(0, 16) + "\r\n" + lower.substr(16), dotBase32));
  EXPECT_TRUE(d.SameDigest(*md5));

  const std::string b64 = md5->AsString(dotBase64);
  ASSERT_TRUE(d.SetValueFromString(b64 + " trailing words", dotBase64));
  EXPECT_TRUE(d.SameDigest(*md5));
  // Lower-case Base32 parsed to the right digest above, but Base64 is case-sensitive, so
  // lower-cased Base64 decodes to other bytes.
  std::string lowered = b64;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_TRUE(d.SetValueFromString(lowered, dotBase64));
  EXPECT_FALSE(d.SameDigest(*md5));

  // Text with nothing decodable still counts as parsed and leaves an empty value, while an empty
  // string fails.
  EXPECT_TRUE(d.SetValueFromString("!!!", dotBase64)) << "nothing decodable still counts as parsed";
  EXPECT_TRUE(d.IsEmpty());
  EXPECT_FALSE(d.SetValueFromString("", dotBase32));
}

// Compare orders by algorithm first (md5 before sha1 whatever the bytes), then by length ({00}
// before {00 00}), then by unsigned bytes, so 0x80 ranks above 0x00. Null ranks below any digest,
// and sameness also needs the same algorithm.
TEST(Digest, ComparesByAlgorithmThenLengthThenBytes) {
  auto make = [](TNxHash h, TNxBytes v) {
    INxDigest d = CreateDigest(h);
    d->SetValue(v);
    return d;
  };
  const INxDigest a = make(hshMd5, {0xFF, 0xFF});
  const INxDigest b = make(hshSha1, {0x00});
  const INxDigest c = make(hshSha1, {0x00, 0x00});
  const INxDigest d = make(hshSha1, {0x00, 0x80});
  EXPECT_EQ(a->Compare(*b), -1);
  EXPECT_EQ(b->Compare(*c), -1);
  EXPECT_EQ(d->Compare(*c), 1) << "bytes compare unsigned";
  EXPECT_EQ(c->CompareInterfaced(make(hshSha1, {0, 0})), 0);
  EXPECT_EQ(c->CompareInterfaced(nullptr), 1);
  EXPECT_TRUE(c->SameDigestInterfaced(make(hshSha1, {0, 0})));
  EXPECT_FALSE(c->SameDigestInterfaced(make(hshSha224, {0, 0})));
  EXPECT_FALSE(c->SameDigestInterfaced(nullptr));

  // CompareString compares against hex text in any case: "0080" equals {00 80} and "ab" matches
  // 0xAB.
  EXPECT_EQ(d->CompareString("0080"), 0);
  EXPECT_TRUE(make(hshMd5, {0xAB})->SameDigestString("ab"));
  EXPECT_LT(d->CompareString("0081"), 0);
  EXPECT_GT(d->CompareString("007F"), 0);
}

// Burn clears the value but keeps the algorithm.
TEST(Digest, BurnEmptiesTheValue) {
  INxDigest d = EmptyMessageDigest(hshSha512);
  d->Burn();
  EXPECT_TRUE(d->IsEmpty());
  EXPECT_EQ(d->Algorithm(), hshSha512);
}

// Whitespace is trimmed at both ends in every form, but only the hex forms fold case, so "abc" and
// "ABC" differ under Base64. Text that is empty after trimming gives dcrUndefined.
TEST(DigestText, CompareDigestStringsTrimsAndFoldsHexOnly) {
  struct Row {
    const char* a;
    const char* b;
    TNxDigestOutputType form;
    TDigestComparisonResult expected;
  };
  const Row rows[] = {
      {"  abc", "ABC", dotHexLowerCase, dcrEqual},    {"abc\t\r\n", "ABC", dotHexUpperCase, dcrEqual},
      {"  abc", "ABC", dotBase64, dcrNotEqual},       {"abc", "abc ", dotBase32, dcrEqual},
      {"   ", "abc", dotHexLowerCase, dcrUndefined},  {"abc", "", dotBase64, dcrUndefined},
      {"abd", "abc", dotHexLowerCase, dcrNotEqual},
  };
  for (const Row& r : rows) EXPECT_EQ(CompareDigestStrings(r.a, r.b, r.form), r.expected) << r.a << " / " << r.b;
}

// Names match whole and regardless of case: "BASE64" and "hex_upper_case" are accepted, while
// "hex" and "" are rejected.
TEST(DigestText, OutputTypeNames) {
  TNxDigestOutputType t = dotHexLowerCase;
  EXPECT_TRUE(DigestOutputTypeFromName("BASE64", t));
  EXPECT_EQ(t, dotBase64);
  EXPECT_TRUE(DigestOutputTypeFromName("hex_upper_case", t));
  EXPECT_EQ(t, dotHexUpperCase);
  EXPECT_FALSE(DigestOutputTypeFromName("hex", t));
  EXPECT_FALSE(DigestOutputTypeFromName("", t));
}

}  // namespace
