/*
 * Defines the per-algorithm name and size tables, each listed in TNxHash ordinal order, and two
 * lookups that scan those tables to turn a name or a stored key back into an algorithm.
 */
#include "uHashAlgorithms.h"

#include "uText.h"

const THashTable<std::string_view> HashDisplayNames = {
    "CRC-32", "MD5",     "RIPEMD-160", "SHA-1",       "SHA-224",
    "SHA-256", "SHA-384", "SHA-512",    "SHA-512/224", "SHA-512/256",
};

const THashTable<std::string_view> HashKeys = {
    "crc32",  "md5",    "ripemd160", "sha1",       "sha224",
    "sha256", "sha384", "sha512",    "sha512-224", "sha512-256",
};

// Unused slots of each four-entry row stay empty, and the lookup stops at the first empty slot of
// a row.
const THashTable<std::array<std::string_view, 4>> HashAliases = {{
    {"crc32", "crc-32"},
    {"md5"},
    {"ripemd160", "rmd160"},
    {"sha1", "sha-1"},
    {"sha224", "sha-224"},
    {"sha256", "sha-256"},
    {"sha384", "sha-384"},
    {"sha512", "sha-512"},
    {"sha512-224", "sha-512-224", "sha512/224", "sha-512/224"},
    {"sha512-256", "sha-512-256", "sha512/256", "sha-512/256"},
}};

const THashTable<int> HashDigestBits = {32, 128, 160, 160, 224, 256, 384, 512, 224, 256};
// Two hex digits per byte: 32 bits are 4 bytes, which give 8 digits.
const THashTable<int> HashHexLengths = {8, 32, 40, 40, 56, 64, 96, 128, 56, 64};

// The first match in ordinal order wins; AHash is left untouched when AName is empty or nothing
// matches.
bool HashFromName(std::string_view AName, TNxHash& AHash) {
  if (AName.empty()) return false;
  for (int i = 0; i < HashCount; ++i) {
    for (std::string_view alias : HashAliases[i]) {
      if (alias.empty()) break;
      if (SameTextAscii(alias, AName)) {
        AHash = HashAt(i);
        return true;
      }
    }
  }
  return false;
}

// Only the single key per algorithm is accepted here, so an alias such as "sha-256" returns false.
bool HashFromKey(std::string_view AKey, TNxHash& AHash) {
  if (AKey.empty()) return false;
  for (int i = 0; i < HashCount; ++i) {
    if (SameTextAscii(HashKeys[i], AKey)) {
      AHash = HashAt(i);
      return true;
    }
  }
  return false;
}
