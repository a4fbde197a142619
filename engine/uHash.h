#pragma once
// One incremental interface for every digest algorithm, and its factory.
// Calling order: HashInit, any number of HashUpdate calls, then one of the
// HashFinal forms, which leaves the object reset until the next HashInit.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uDigest.h"
#include "uHashAlgorithms.h"

class INxHashAlgorithm {
 public:
  virtual ~INxHashAlgorithm() = default;

  virtual int GetBlockSize() const = 0;
  virtual TNxHash GetHashAlgorithm() const = 0;
  virtual std::string_view GetHashName() const = 0;
  virtual int GetHashValueSize() const = 0;
  virtual int GetHashValueSizeInBytes() const = 0;
  virtual bool Initialized() const = 0;

  virtual void HashInit() = 0;
  virtual void HashReset() = 0;
  virtual void HashUpdate(const void* ABuffer, std::size_t ASize) = 0;
  virtual void HashFinal(TNxBytes& ADigest) = 0;
  virtual INxDigest HashFinalDigest() = 0;
  virtual std::string HashFinalStr(TNxDigestOutputType ACase) = 0;
  virtual INxDigest HashFull(const void* ABuffer, std::size_t ASize) = 0;
  // Loads a raw context image; false when AStateSize is smaller than the context.
  virtual bool RestoreState(const void* AState, int AStateSize) = 0;
};

using INxHashAlgorithmPtr = std::unique_ptr<INxHashAlgorithm>;

// Everything that follows from the algorithm's identity; subclasses supply the engine.
class TNxHashBase : public INxHashAlgorithm {
 public:
  int GetBlockSize() const final;
  TNxHash GetHashAlgorithm() const final { return HashAlgorithm(); }
  std::string_view GetHashName() const final { return HashName(); }
  int GetHashValueSize() const final { return GetDigestSize(); }
  int GetHashValueSizeInBytes() const final { return GetDigestSize() / 8; }
  bool Initialized() const final { return FInitialized; }

  INxDigest HashFinalDigest() final;
  std::string HashFinalStr(TNxDigestOutputType ACase) final;
  INxDigest HashFull(const void* ABuffer, std::size_t ASize) final;
  bool RestoreState(const void* AState, int AStateSize) override;

  int GetDigestSize() const { return HashDigestBits[Ord(HashAlgorithm())]; }
  std::string_view HashName() const { return HashDisplayName(HashAlgorithm()); }

 protected:
  virtual int BlockSizeInBits() const = 0;
  virtual TNxHash HashAlgorithm() const = 0;

  bool FInitialized = false;
};

// A new, not yet initialised object of the algorithm, on the best code path this
// processor offers (see HashProvider).
INxHashAlgorithmPtr CreateHashAlgorithm(TNxHash AHash);

// Code paths. Every algorithm has "portable"; the others ("shani", "pclmul", "avx2"...)
// need processor features. QV_DIGEST_PORTABLE=1 in the environment makes every other
// path unusable, so a whole run can be repeated on the portable code.
struct TNxHashProvider {
  std::string_view Name;
  bool Usable;  // this processor can run it
};
// Every path built in for AHash, best first, "portable" last.
std::vector<TNxHashProvider> HashProviders(TNxHash AHash);
// The path CreateHashAlgorithm(AHash) takes: the first usable one.
std::string_view HashProvider(TNxHash AHash);
// A new object on the named path; null when that path is unknown or unusable here.
INxHashAlgorithmPtr CreateHashAlgorithm(TNxHash AHash, std::string_view AProvider);
