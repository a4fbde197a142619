#pragma once
// Small helpers of the list tests: bytes from text, records built without the file
// system, and digests of data.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "uChecksumEntries.h"
#include "uFileHashList.h"
#include "uHashCalculator.h"

// Whether only "/" separates folders here, a backslash being part of a name.
#ifdef _WIN32
inline constexpr bool PosixSystem = false;
#else
inline constexpr bool PosixSystem = true;
#endif

// A name as a list's reader gives it on this system: AWindows on Windows, APosix on POSIX.
inline std::string OnSystem(std::string AWindows, std::string APosix) { return PosixSystem ? APosix : AWindows; }

inline TNxBytes Bytes(std::string_view AText) { return TNxBytes(AText.begin(), AText.end()); }

inline TNxBytes Concat(std::initializer_list<TNxBytes> AParts) {
  TNxBytes out;
  for (const TNxBytes& p : AParts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline std::string Text(const TNxBytes& ABytes) { return std::string(ABytes.begin(), ABytes.end()); }

// Every algorithm's digest of AData.
inline INxDigestList AllDigestsOf(const TNxBytes& AData) {
  INxDigestList digests = CreateDigestList();
  TNxHashCalculator::HashString(AData, TNxHashes::All(), digests);
  return digests;
}

inline INxDigest DigestOf(TNxHash AHash, std::string_view AHex) {
  INxDigest digest = CreateDigest(AHash);
  digest->SetValueFromString(AHex, dotHexLowerCase);
  return digest;
}

// A queue record for AFileName as if it had been resolved, with the given digests.
inline TNxFileHashInfo* AddRecord(TNxFileHashList& AList, const std::string& AFileName,
                                  std::initializer_list<INxDigest> AComputed,
                                  std::initializer_list<INxDigest> AExpected = {}, std::int64_t ASize = 100,
                                  std::int64_t AOffset = 0, std::int64_t ABlockSize = 0) {
  INxDigestList computed = CreateDigestList();
  for (const INxDigest& d : AComputed) computed->Add(d);
  INxDigestList expected;
  if (AExpected.size() > 0) {
    expected = CreateDigestList();
    for (const INxDigest& d : AExpected) expected->Add(d);
  }
  auto record = std::make_unique<TNxFileHashInfo>(AFileName, AFileName, pthDos, ASize, AOffset, ABlockSize, computed,
                                                  expected);
  TNxFileHashInfo* raw = record.get();
  return AList.Add(record) ? raw : nullptr;
}

// The entries' names, in order.
inline std::vector<std::string> Names(const TChecksumFileEntries& AEntries) {
  std::vector<std::string> names;
  for (const TChecksumFileEntry& e : AEntries) names.push_back(e.Name);
  return names;
}

// The whole file; false when it cannot be read.
inline bool ReadFileBytes(const std::string& AFileName, TNxBytes& ABytes) {
  std::ifstream in(std::filesystem::path(std::u8string(AFileName.begin(), AFileName.end())), std::ios::binary);
  if (!in) return false;
  ABytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
