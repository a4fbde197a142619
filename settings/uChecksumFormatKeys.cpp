/*
 * Maps each checksum list format's ordinal to its settings key by position in a table, and maps a
 * key back by a linear search.
 */
#include "uChecksumFormatKeys.h"

#include "uText.h"

const std::array<std::string_view, ChecksumFormatKeyCount> ChecksumFormatKeys = {
    "qvd",        "fciv",     "sfv",         "md5",         "md5_unix",   "md5_bsd",     "sha1",
    "sha1_unix",  "sha1_bsd", "sha224",      "sha224_unix", "sha224_bsd", "sha256",      "sha256_unix",
    "sha256_bsd", "sha384",   "sha384_unix", "sha384_bsd",  "sha512",     "sha512_unix", "sha512_bsd",
};

// The first entry that SameTextAscii matches gives its position. A key matching no entry,
// including an empty key, gives -1.
int ChecksumFormatIndexFromKey(std::string_view AKey) {
  for (int i = 0; i < ChecksumFormatKeyCount; ++i)
    if (SameTextAscii(ChecksumFormatKeys[i], AKey)) return i;
  return -1;
}
