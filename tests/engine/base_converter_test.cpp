// Base32 and Base64 against RFC 4648's examples, and the lenient decoder.

#include <gtest/gtest.h>

#include "NxLib.BaseConverter.h"

namespace {

// Copies the characters as bytes, so an empty string gives an empty vector.
TNxBytes Bytes(std::string_view s) { return TNxBytes(s.begin(), s.end()); }

TEST(BaseConverter, EncodesRfc4648Examples) {
  struct Row {
    const char* plain;
    const char* base32;
    const char* base64;
  };
  const Row rows[] = {
      {"", "", ""},
      {"f", "MY======", "Zg=="},
      {"fo", "MZXQ====", "Zm8="},
      {"foo", "MZXW6===", "Zm9v"},
      {"foob", "MZXW6YQ=", "Zm9vYg=="},
      {"fooba", "MZXW6YTB", "Zm9vYmE="},
      {"foobar", "MZXW6YTBOI======", "Zm9vYmFy"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Base32Encode(Bytes(r.plain)), r.base32);
    EXPECT_EQ(Base64Encode(Bytes(r.plain)), r.base64);
    EXPECT_EQ(Base32Decode(r.base32), Bytes(r.plain));
    EXPECT_EQ(Base64Decode(r.base64), Bytes(r.plain));
  }
}

TEST(BaseConverter, DecoderSkipsLineBreaksAndStopsAtAnythingElse) {
  struct Row {
    const char* text;
    const char* plain;
  };
  // CR and LF are skipped, while a space, '=' or a non-ASCII byte ends decoding and keeps what
  // came before. A partial last group still yields its whole bytes: "Zm9vYmF" gives "fooba", but a
  // lone "Z" holds fewer than 8 bits and gives nothing.
  const Row base64[] = {
      {"Zm9v\r\nYmFy", "foobar"}, {"Zm9v YmFy", "foo"}, {"Zm9v=YmFy", "foo"},
      {"Zm9v\xC3\xA4YmFy", "foo"}, {"Zm9vYmF", "fooba"},  {"Z", ""},
  };
  for (const Row& r : base64) EXPECT_EQ(Base64Decode(r.text), Bytes(r.plain)) << r.text;
  // Lower-case Base32 stops decoding at its first letter, so "mzxw6ytboi" gives no bytes.
  const Row base32[] = {{"MZXW6\nYTBOI", "foobar"}, {"mzxw6ytboi", ""}, {"MZXW6-YTBOI", "foo"}};
  for (const Row& r : base32) EXPECT_EQ(Base32Decode(r.text), Bytes(r.plain)) << r.text;
}

TEST(BaseConverter, RoundTripsEveryLength) {
  TNxBytes data;
  // Lengths 0 to 69 cover every remainder modulo 5 and 3, and with them every padding shape of
  // both encodings; the byte is pushed after the checks, so n is the length tested.
  for (int n = 0; n < 70; ++n) {
    EXPECT_EQ(Base32Decode(Base32Encode(data)), data) << n;
    EXPECT_EQ(Base64Decode(Base64Encode(data)), data) << n;
    EXPECT_EQ(Base32Encode(data).size() % 8, 0u);
    EXPECT_EQ(Base64Encode(data).size() % 4, 0u);
    data.push_back(static_cast<std::uint8_t>(n * 73 + 5));
  }
}

}  // namespace
