#pragma once
// Digest values with their algorithm, their four text forms, and the per-item list
// that holds at most one digest per algorithm in ordinal order.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uBytes.h"
#include "uHashAlgorithms.h"

enum class TNxDigestOutputType : std::uint8_t {
  dotHexLowerCase,
  dotHexUpperCase,
  dotBase32,
  dotBase64,
};
using enum TNxDigestOutputType;

extern const std::array<std::string_view, 4> DigestOutputTypeNames;

enum class TDigestComparisonResult : std::uint8_t {
  dcrUndefined,  // nothing to compare: one side missing or empty
  dcrEqual,
  dcrNotEqual,
};
using enum TDigestComparisonResult;

class TNxDigest;
using INxDigest = std::shared_ptr<TNxDigest>;

class TNxDigest {
 public:
  explicit TNxDigest(TNxHash AAlgorithm) : FAlgo(AAlgorithm) {}

  TNxHash Algorithm() const { return FAlgo; }
  TNxHash GetAlgorithm() const { return FAlgo; }
  int Length() const { return static_cast<int>(FValue.size()); }
  int GetLength() const { return Length(); }
  const TNxBytes& Value() const { return FValue; }
  const TNxBytes& GetValue() const { return FValue; }
  bool IsEmpty() const { return FValue.empty(); }

  std::string AsString(TNxDigestOutputType ACase) const;
  std::string ToString() const { return AsString(dotHexUpperCase); }
  void Burn();

  // Algorithm ordinal first, then length (shorter first), then unsigned bytes.
  int Compare(const TNxDigest& ADigest) const;
  // A missing digest sorts before every present one.
  int CompareInterfaced(const INxDigest& ADigest) const;
  // The upper-case hexadecimal text against ADigest, ASCII case ignored.
  int CompareString(std::string_view ADigest) const;
  bool SameDigest(const TNxDigest& ADigest) const;
  bool SameDigestInterfaced(const INxDigest& ADigest) const;
  bool SameDigestString(std::string_view ADigest) const { return CompareString(ADigest) == 0; }

  void SetValue(const TNxBytes& AValue) { FValue = AValue; }
  void SetValue(TNxBytes&& AValue) { FValue = std::move(AValue); }
  // Never trims: callers that read from files or fields trim first.
  bool SetValueFromString(std::string_view AValue, TNxDigestOutputType AFormat);

 private:
  TNxHash FAlgo;
  TNxBytes FValue;
};

INxDigest CreateDigest(TNxHash AAlgorithm);

// The digests of one calculation as plain bytes, at most one per algorithm. Filling it
// allocates nothing, so a thread that finishes file after file (the calculator's worker)
// leaves the digest objects to whoever takes the values over.
class TNxDigestValues {
 public:
  TNxDigestValues() = default;
  TNxDigestValues(const TNxDigestValues&) = delete;
  TNxDigestValues& operator=(const TNxDigestValues&) = delete;
  ~TNxDigestValues() { Clear(); }

  // AValue is at most MaxBytes long, as every supported digest is.
  void Set(TNxHash AHash, const TNxBytes& AValue);
  TNxHashes Hashes() const { return FHashes; }
  // A new digest object of AHash's value; null when it has none.
  INxDigest Digest(TNxHash AHash) const;
  void Clear();

  static constexpr std::size_t MaxBytes = 64;

 private:
  std::array<std::array<std::uint8_t, MaxBytes>, HashCount> FValues{};
  std::array<std::uint8_t, HashCount> FLengths{};
  TNxHashes FHashes;
};

class TNxDigestList;
using INxDigestList = std::shared_ptr<TNxDigestList>;

class TNxDigestList {
 public:
  // A text for an algorithm already present changes nothing; an unparsable one adds nothing.
  INxDigest Add(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat);
  // Sorted insertion; a digest of an algorithm already present replaces it in place.
  INxDigest Add(const INxDigest& ADigest);
  TDigestComparisonResult CompareDigestString(TNxHash AHash, std::string_view ADigest,
                                              TNxDigestOutputType AFormat) const;
  // An empty set removes everything.
  void Clear(TNxHashes AHashes = {});
  bool ContainsHash(TNxHash AHash) const { return FindHash(AHash) != nullptr; }
  // Deep copy: the digest objects are not shared with AList.
  void CopyFrom(const INxDigestList& AList);
  int Count() const { return static_cast<int>(FList.size()); }
  INxDigest FindHash(TNxHash AHash) const;
  // The digest of AHash, else the one of the nearest ordinal, the lower one on a tie.
  INxDigest FindHashOrClosestNeighbor(TNxHash AHash) const;
  INxDigest GetDigests(int AIndex) const;

  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

 private:
  std::vector<INxDigest> FList;
};

INxDigestList CreateDigestList();

bool DigestOutputTypeFromName(std::string_view AName, TNxDigestOutputType& AType);
// Compares two digest texts without parsing them (after trimming blanks and controls).
TDigestComparisonResult CompareDigestStrings(std::string_view A, std::string_view B,
                                             TNxDigestOutputType AFormat);
