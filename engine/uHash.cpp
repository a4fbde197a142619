/*
 * Implements the shared part of every hash algorithm object and the factory that chooses an
 * algorithm's code path. TNxHashBase works out block and digest sizes from the algorithm's
 * identity. It also wraps the raw bytes that a subclass's HashFinal produces into a digest object.
 * A table of creators, indexed by algorithm ordinal, turns a TNxHash into a new object on the best
 * usable path or on a named path.
 */
#include "uHash.h"

#include "uCrc32.h"
#include "uMD5.h"
#include "uRIPEMD160.h"
#include "uSHA1.h"
#include "uSHA256.h"
#include "uSHA512.h"

int TNxHashBase::GetBlockSize() const {
  // Sizes come in bits, so a 512-bit block gives 64 bytes; a zero or negative value is reported as
  // 0.
  const int bits = BlockSizeInBits();
  return bits > 0 ? bits / 8 : 0;
}

INxDigest TNxHashBase::HashFinalDigest() {
  TNxBytes bytes;
  // The subclass's HashFinal fills the raw bytes first; they are then moved into a digest object
  // created for this algorithm.
  HashFinal(bytes);
  INxDigest digest = CreateDigest(HashAlgorithm());
  digest->SetValue(std::move(bytes));
  return digest;
}

std::string TNxHashBase::HashFinalStr(TNxDigestOutputType ACase) { return HashFinalDigest()->AsString(ACase); }

INxDigest TNxHashBase::HashFull(const void* ABuffer, std::size_t ASize) {
  // HashInit runs first, so state left by an unfinished earlier run is dropped before the buffer
  // is absorbed.
  HashInit();
  HashUpdate(ABuffer, ASize);
  return HashFinalDigest();
}

// The base accepts no saved state and returns false for any size; a subclass that can load a
// context overrides this.
bool TNxHashBase::RestoreState(const void*, int) { return false; }

namespace {

template <typename T>
INxHashAlgorithmPtr Make() {
  return std::make_unique<T>();
}

template <typename T>
INxHashAlgorithmPtr MakeOn(std::string_view AProvider) {
  const auto* path = FindUsablePath(T::Paths(), AProvider);
  // Null when FindUsablePath finds no path under that name that this processor can run.
  return path ? std::make_unique<T>(*path) : nullptr;
}

template <typename T>
std::vector<TNxHashProvider> ProvidersOf() {
  return PathProviders(T::Paths());
}

template <typename T>
std::string_view BestPathOf() {
  return BestPath(T::Paths()).Name;
}

struct TCreator {
  INxHashAlgorithmPtr (*Best)();
  INxHashAlgorithmPtr (*On)(std::string_view);
  std::vector<TNxHashProvider> (*Providers)();
  std::string_view (*BestName)();
};

template <typename T>
constexpr TCreator CreatorOf{Make<T>, MakeOn<T>, ProvidersOf<T>, BestPathOf<T>};

// Indexed by Ord(TNxHash), so the entries must stay in the enum's order, CRC-32 first and
// SHA-512/256 last.
constexpr THashTable<TCreator> Creators = {
    CreatorOf<TNxCRC32Hash>,     CreatorOf<TNxMD5Hash>,    CreatorOf<TNxRIPEMD160Hash>, CreatorOf<TNxSHA1Hash>,
    CreatorOf<TNxSHA224Hash>,    CreatorOf<TNxSHA256Hash>, CreatorOf<TNxSHA384Hash>,    CreatorOf<TNxSHA512Hash>,
    CreatorOf<TNxSHA512224Hash>, CreatorOf<TNxSHA512256Hash>,
};

}  // namespace

INxHashAlgorithmPtr CreateHashAlgorithm(TNxHash AHash) { return Creators[Ord(AHash)].Best(); }

INxHashAlgorithmPtr CreateHashAlgorithm(TNxHash AHash, std::string_view AProvider) {
  return Creators[Ord(AHash)].On(AProvider);
}

std::vector<TNxHashProvider> HashProviders(TNxHash AHash) { return Creators[Ord(AHash)].Providers(); }

std::string_view HashProvider(TNxHash AHash) { return Creators[Ord(AHash)].BestName(); }
