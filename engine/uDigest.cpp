/*
 * Formats and parses digest bytes as hex, Base32 and Base64, and orders and compares digests.
 * Keeps a fixed-size byte store per algorithm, and keeps the digest list sorted by algorithm
 * ordinal with at most one entry per algorithm. FindHashOrClosestNeighbor depends on the sorted
 * order that Add maintains to stop early. CopyFrom and TNxDigestValues::Digest build new digest
 * objects instead of sharing existing ones.
 */
#include "uDigest.h"

#include <algorithm>
#include <cstring>

#include "NxLib.BaseConverter.h"
#include "uText.h"

// The names are in the order of the TNxDigestOutputType enumerators, so DigestOutputTypeFromName
// can cast an index straight back.
const std::array<std::string_view, 4> DigestOutputTypeNames = {"hex_lower_case", "hex_upper_case",
                                                               "base32", "base64"};

namespace {

// Each byte gives two characters, high nibble first: 0x3F becomes "3f" with the lower-case digits.
std::string HexString(const TNxBytes& AValue, const char* ADigits) {
  std::string s(AValue.size() * 2, '\0');
  for (std::size_t i = 0; i < AValue.size(); ++i) {
    s[2 * i] = ADigits[AValue[i] >> 4];
    s[2 * i + 1] = ADigits[AValue[i] & 15];
  }
  return s;
}

}  // namespace

std::string TNxDigest::AsString(TNxDigestOutputType ACase) const {
  // An empty value gives an empty string in every format.
  if (FValue.empty()) return {};
  switch (ACase) {
    case dotHexLowerCase: return HexString(FValue, "0123456789abcdef");
    case dotHexUpperCase: return HexString(FValue, "0123456789ABCDEF");
    case dotBase32: return Base32Encode(FValue);
    case dotBase64: return Base64Encode(FValue);
  }
  // Reached only for a value outside the enumeration.
  return {};
}

void TNxDigest::Burn() {
  // The bytes are zeroed before clear, so the storage the vector keeps no longer holds the digest.
  BurnBytes(FValue.data(), FValue.size());
  FValue.clear();
}

int TNxDigest::Compare(const TNxDigest& ADigest) const {
  // Algorithm ordinal, then length, decide before any byte is read: equal algorithms with lengths
  // 16 and 20 give -1.
  if (FAlgo != ADigest.FAlgo) return Ord(FAlgo) < Ord(ADigest.FAlgo) ? -1 : 1;
  if (FValue.size() != ADigest.FValue.size()) return FValue.size() < ADigest.FValue.size() ? -1 : 1;
  // memcmp is skipped for empty values, and its result is reduced to -1, 0 or 1.
  const int c = FValue.empty() ? 0 : std::memcmp(FValue.data(), ADigest.FValue.data(), FValue.size());
  return (c > 0) - (c < 0);
}

// A null digest sorts lower, so comparing a present digest against null gives 1.
int TNxDigest::CompareInterfaced(const INxDigest& ADigest) const { return ADigest ? Compare(*ADigest) : 1; }

// Case is ignored, so "ab12" matches a value whose text is "AB12".
int TNxDigest::CompareString(std::string_view ADigest) const { return CompareTextAscii(ToString(), ADigest); }

bool TNxDigest::SameDigest(const TNxDigest& ADigest) const {
  return FAlgo == ADigest.FAlgo && FValue == ADigest.FValue;
}

bool TNxDigest::SameDigestInterfaced(const INxDigest& ADigest) const { return ADigest && SameDigest(*ADigest); }

bool TNxDigest::SetValueFromString(std::string_view AValue, TNxDigestOutputType AFormat) {
  // Empty text is rejected in every format.
  if (AValue.empty()) return false;
  // Characters outside ASCII belong to neither alphabet, so they end Base32/Base64
  // decoding whatever code page they would be converted to first.
  switch (AFormat) {
    // Upper-casing first lets lower-case Base32 decode. Both encoded formats return true whatever
    // the decoder yields.
    case dotBase32: FValue = Base32Decode(UpperCaseAscii(AValue)); return true;
    case dotBase64: FValue = Base64Decode(AValue); return true;
    case dotHexLowerCase:
    case dotHexUpperCase: break;
  }
  // Hex text must have exactly the algorithm's hex length, for example 64 characters for a 32-byte
  // digest. Digits of either case are accepted under either hex format.
  if (AValue.size() != static_cast<std::size_t>(HashHexLengths[Ord(FAlgo)])) return false;
  TNxBytes bytes(AValue.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int hi = HexDigitValue(AValue[2 * i]);
    const int lo = HexDigitValue(AValue[2 * i + 1]);
    // A single non-hex character rejects the whole string and leaves the old value untouched.
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  FValue = std::move(bytes);
  return true;
}

INxDigest CreateDigest(TNxHash AAlgorithm) { return std::make_shared<TNxDigest>(AAlgorithm); }

void TNxDigestValues::Set(TNxHash AHash, const TNxBytes& AValue) {
  // Values longer than MaxBytes are cut to 64 bytes.
  const std::size_t length = std::min(AValue.size(), MaxBytes);
  std::memcpy(FValues[Ord(AHash)].data(), AValue.data(), length);
  FLengths[Ord(AHash)] = static_cast<std::uint8_t>(length);
  FHashes.Include(AHash);
}

INxDigest TNxDigestValues::Digest(TNxHash AHash) const {
  if (!FHashes.Contains(AHash)) return nullptr;
  const auto& value = FValues[Ord(AHash)];
  INxDigest digest = CreateDigest(AHash);
  digest->SetValue(TNxBytes(value.begin(), value.begin() + FLengths[Ord(AHash)]));
  return digest;
}

void TNxDigestValues::Clear() {
  // Only the slots of algorithms in the set are wiped, and each only up to its recorded length.
  for (TNxHash h : FHashes) BurnBytes(FValues[Ord(h)].data(), FLengths[Ord(h)]);
  FLengths = {};
  FHashes = {};
}

INxDigest TNxDigestList::Add(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat) {
  // An existing entry wins, and the new text is not even parsed.
  if (ContainsHash(AHash)) return nullptr;
  INxDigest digest = CreateDigest(AHash);
  if (!digest->SetValueFromString(ADigest, AFormat)) return nullptr;
  return Add(digest);
}

INxDigest TNxDigestList::Add(const INxDigest& ADigest) {
  const TNxHash algo = ADigest->Algorithm();
  auto it = std::find_if(FList.begin(), FList.end(),
                         [algo](const INxDigest& d) { return Ord(d->Algorithm()) >= Ord(algo); });
  if (it != FList.end() && (*it)->Algorithm() == algo)
    *it = ADigest;
  else
    FList.insert(it, ADigest);
  return ADigest;
}

TDigestComparisonResult TNxDigestList::CompareDigestString(TNxHash AHash, std::string_view ADigest,
                                                           TNxDigestOutputType AFormat) const {
  const INxDigest own = FindHash(AHash);
  if (!own) return dcrUndefined;
  TNxDigest other(AHash);
  // Text that does not parse counts as not equal rather than undefined.
  if (!other.SetValueFromString(ADigest, AFormat)) return dcrNotEqual;
  return own->SameDigest(other) ? dcrEqual : dcrNotEqual;
}

void TNxDigestList::Clear(TNxHashes AHashes) {
  if (AHashes.Empty()) {
    FList.clear();
    return;
  }
  std::erase_if(FList, [AHashes](const INxDigest& d) { return AHashes.Contains(d->Algorithm()); });
}

void TNxDigestList::CopyFrom(const INxDigestList& AList) {
  FList.clear();
  if (!AList) return;
  for (const INxDigest& d : *AList) {
    // Each copy is a new digest object holding its own bytes.
    INxDigest copy = CreateDigest(d->Algorithm());
    copy->SetValue(d->Value());
    FList.push_back(std::move(copy));
  }
}

INxDigest TNxDigestList::FindHash(TNxHash AHash) const {
  for (const INxDigest& d : FList)
    if (d->Algorithm() == AHash) return d;
  return nullptr;
}

INxDigest TNxDigestList::FindHashOrClosestNeighbor(TNxHash AHash) const {
  INxDigest best;
  // Starting at 10 means entries 10 or more ordinals away are never returned. Example: with
  // entries at 2 and 6 and a request for 4, 2 is taken at distance 2, then 6 at distance 2 is not
  // closer and stops the loop, so the lower one is kept.
  int bestDistance = 10;
  for (const INxDigest& d : FList) {
    if (d->Algorithm() == AHash) return d;
    const int distance = std::abs(Ord(d->Algorithm()) - Ord(AHash));
    if (distance >= bestDistance) break;  // sorted: from here on the entries only get farther
    best = d;
    bestDistance = distance;
  }
  return best;
}

INxDigest TNxDigestList::GetDigests(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FList[AIndex];
}

INxDigestList CreateDigestList() { return std::make_shared<TNxDigestList>(); }

bool DigestOutputTypeFromName(std::string_view AName, TNxDigestOutputType& AType) {
  for (std::size_t i = 0; i < DigestOutputTypeNames.size(); ++i) {
    if (SameTextAscii(DigestOutputTypeNames[i], AName)) {
      AType = static_cast<TNxDigestOutputType>(i);
      return true;
    }
  }
  return false;
}

TDigestComparisonResult CompareDigestStrings(std::string_view A, std::string_view B, TNxDigestOutputType AFormat) {
  // Both texts are trimmed first, and one left empty makes the result undefined.
  A = TrimControlAndSpace(A);
  B = TrimControlAndSpace(B);
  if (A.empty() || B.empty()) return dcrUndefined;
  const bool hex = AFormat == dotHexLowerCase || AFormat == dotHexUpperCase;
  // Hex texts are compared ignoring ASCII case; Base32 and Base64 texts are compared exactly.
  const bool same = hex ? SameTextAscii(A, B) : A == B;
  return same ? dcrEqual : dcrNotEqual;
}
