#include "uHash.h"

#include "uCrc32.h"
#include "uMD5.h"
#include "uRIPEMD160.h"
#include "uSHA1.h"
#include "uSHA256.h"
#include "uSHA512.h"

int TNxHashBase::GetBlockSize() const {
  const int bits = BlockSizeInBits();
  return bits > 0 ? bits / 8 : 0;
}

INxDigest TNxHashBase::HashFinalDigest() {
  TNxBytes bytes;
  HashFinal(bytes);
  INxDigest digest = CreateDigest(HashAlgorithm());
  digest->SetValue(std::move(bytes));
  return digest;
}

std::string TNxHashBase::HashFinalStr(TNxDigestOutputType ACase) { return HashFinalDigest()->AsString(ACase); }

INxDigest TNxHashBase::HashFull(const void* ABuffer, std::size_t ASize) {
  HashInit();
  HashUpdate(ABuffer, ASize);
  return HashFinalDigest();
}

bool TNxHashBase::RestoreState(const void*, int) { return false; }

namespace {
template <typename T>
INxHashAlgorithmPtr Make() {
  return std::make_unique<T>();
}
using TCreator = INxHashAlgorithmPtr (*)();
constexpr THashTable<TCreator> Creators = {
    Make<TNxCRC32Hash>,  Make<TNxMD5Hash>,    Make<TNxRIPEMD160Hash>, Make<TNxSHA1Hash>,
    Make<TNxSHA224Hash>, Make<TNxSHA256Hash>, Make<TNxSHA384Hash>,    Make<TNxSHA512Hash>,
    Make<TNxSHA512224Hash>, Make<TNxSHA512256Hash>,
};
}  // namespace

INxHashAlgorithmPtr CreateHashAlgorithm(TNxHash AHash) { return Creators[Ord(AHash)](); }
