/*
 * Describes the list formats that can be written and maps a settings key, or a sum format, back to
 * its enumeration value. The table is indexed by the enumeration's value. SumListFormat relies on
 * the sum formats running from csffMd5sum in groups of three: the plain, Unix and BSD layouts for
 * each of six algorithms.
 */
#include "uChecksumFileFormats.h"

#include "uText.h"

// Entries must stay in the order of TChecksumFileFormat, since ChecksumFileFormatInfo and
// ChecksumFileFormatFromKey index it by the enumeration's value.
const std::array<TChecksumFileFormatInfo, ChecksumFileFormatCount> ChecksumFileFormats = {{
    {"qvd", ".qvd", "Quorvex XML"},
    {"fciv", ".xml", "Microsoft File Checksum Integrity Verifier"},
    {"sfv", ".sfv", "Simple File Verification"},
    {"md5", ".md5", "MD5Sum"},
    {"md5_unix", ".md5", "MD5Sum (Unix)"},
    {"md5_bsd", ".md5", "MD5Sum (BSD)"},
    {"sha1", ".sha1", "SHA1Sum"},
    {"sha1_unix", ".sha1", "SHA1Sum (Unix)"},
    {"sha1_bsd", ".sha1", "SHA1Sum (BSD)"},
    {"sha224", ".sha224", "SHA224Sum"},
    {"sha224_unix", ".sha224", "SHA224Sum (Unix)"},
    {"sha224_bsd", ".sha224", "SHA224Sum (BSD)"},
    {"sha256", ".sha256", "SHA256Sum"},
    {"sha256_unix", ".sha256", "SHA256Sum (Unix)"},
    {"sha256_bsd", ".sha256", "SHA256Sum (BSD)"},
    {"sha384", ".sha384", "SHA384Sum"},
    {"sha384_unix", ".sha384", "SHA384Sum (Unix)"},
    {"sha384_bsd", ".sha384", "SHA384Sum (BSD)"},
    {"sha512", ".sha512", "SHA512Sum"},
    {"sha512_unix", ".sha512", "SHA512Sum (Unix)"},
    {"sha512_bsd", ".sha512", "SHA512Sum (BSD)"},
}};

bool ChecksumFileFormatFromKey(std::string_view AKey, TChecksumFileFormat& AFormat) {
  for (int i = 0; i < ChecksumFileFormatCount; ++i) {
    if (SameTextAscii(ChecksumFileFormats[static_cast<std::size_t>(i)].Key, AKey)) {
      AFormat = static_cast<TChecksumFileFormat>(i);
      return true;
    }
  }
  return false;
}

bool SumListFormat(TChecksumFileFormat AFormat, TNxHash& AHash, TSumListLayout& ALayout) {
  static constexpr TNxHash Hashes[] = {hshMd5, hshSha1, hshSha224, hshSha256, hshSha384, hshSha512};
  const int index = static_cast<int>(AFormat) - static_cast<int>(csffMd5sum);
  // There are 18 sum formats: six algorithms times three layouts. For example, csffSha256sumUnix
  // is 13, so index 10 gives Hashes[3] (SHA-256) and layout 10 % 3 = 1 (sllUnix). The XML, FCIV
  // and SFV formats give a negative index.
  if (index < 0 || index >= 18) return false;
  AHash = Hashes[index / 3];
  ALayout = static_cast<TSumListLayout>(index % 3);
  return true;
}
