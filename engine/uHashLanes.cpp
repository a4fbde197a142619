/*
 * Builds the units the calculator hashes with: either one lane unit for siblings of a SHA-2
 * family, or a wrapper over a single INxHashAlgorithm. A lane unit keeps a state of eight words
 * per lane and hands each run of complete blocks to its path's function, which advances all lanes
 * together. HashLaneGroups decides which hashes share a unit, CreateHashLanes builds one on the
 * best or a named path, and HashLaneProviders lists a family's lane paths. A unit is used as
 * HashInit, then HashUpdate any number of times, then HashFinal, which wipes it, so HashInit must
 * come again before reuse.
 */
#include "uHashLanes.h"

#include "uBlockHash.h"
#include "uSHA256.h"
#include "uSHA512.h"

namespace {

constexpr TNxHashes Sha256Family = {hshSha224, hshSha256};
constexpr TNxHashes Sha512Family = {hshSha384, hshSha512, hshSha512224, hshSha512256};

// Siblings of one family over the same bytes: one buffer, one length, one state per lane.
template <typename TWord, std::size_t BlockBytes>
class TNxBlockHashLanes final : public INxHashLanes {
 public:
  using TInitialState = const TWord* (*)(TNxHash);

  TNxBlockHashLanes(TNxHashes AHashes, const TNxLanePath<TWord>& APath, TInitialState AInitial)
      : FHashes(AHashes), FPath(&APath), FInitial(AInitial) {
    // Lanes follow the set's iteration order, so lane l uses FLaneHash[l] and the state words
    // FStates[8*l] to FStates[8*l+7].
    for (TNxHash h : AHashes) FLaneHash[FLanes++] = h;
  }
  ~TNxBlockHashLanes() override { Wipe(); }

  TNxHashes Hashes() const override { return FHashes; }
  std::string_view Provider() const override { return FPath->Name; }

  void HashInit() override {
    Wipe();
    // Wipe first clears the pending block as well, so a unit used before starts on an empty
    // buffer; each lane then takes the eight initial words of its own hash.
    for (std::size_t l = 0; l < FLanes; ++l) std::copy_n(FInitial(FLaneHash[l]), 8, FStates + 8 * l);
  }

  void HashUpdate(const void* ABuffer, std::size_t ASize) override {
    // FPending gathers bytes into whole blocks and passes complete ones to Compressor, so all
    // lanes advance on the same blocks.
    FPending.Update(static_cast<const std::uint8_t*>(ABuffer), ASize, Compressor());
  }

  void HashFinal(TNxDigestValues& AValues) override {
    // Finish flushes the last, padded block through the same compressor before any lane's state is
    // read.
    FPending.Finish(Compressor());
    for (std::size_t l = 0; l < FLanes; ++l) {
      // Each lane's eight words are stored big-endian into the one FValue, which is reused for
      // every lane.
      StoreDigest<std::endian::big>(FStates + 8 * l, 8, FLaneHash[l], FValue);
      AValues.Set(FLaneHash[l], FValue);
    }
    Wipe();
  }

 private:
  static constexpr std::size_t MaxLanes = 4;

  auto Compressor() {
    // Made anew on each call; it captures this, so FStates and FLanes are read when the blocks
    // arrive.
    return [this](const std::uint8_t* ABlocks, std::size_t ACount) { FPath->Fn(FStates, FLanes, ABlocks, ACount); };
  }
  void Wipe() {
    // Zeroes the states, the pending block and the last digest's bytes; FValue keeps its size and
    // capacity.
    BurnBytes(FStates, sizeof FStates);
    BurnBytes(&FPending, sizeof FPending);
    BurnBytes(FValue.data(), FValue.size());
  }

  TNxHashes FHashes;
  const TNxLanePath<TWord>* FPath;
  TInitialState FInitial;
  std::size_t FLanes = 0;
  TNxHash FLaneHash[MaxLanes]{};
  TWord FStates[8 * MaxLanes]{};
  TNxBlockBuffer<BlockBytes, std::endian::big> FPending{};
  TNxBytes FValue;  // a finished lane's digest, kept for its capacity
};

// A unit of one algorithm.
class TNxSingleLane final : public INxHashLanes {
 public:
  TNxSingleLane(INxHashAlgorithmPtr AAlgorithm, std::string_view AProvider)
      : FAlgorithm(std::move(AAlgorithm)), FProvider(AProvider) {}
  TNxHashes Hashes() const override { return {FAlgorithm->GetHashAlgorithm()}; }
  std::string_view Provider() const override { return FProvider; }
  void HashInit() override { FAlgorithm->HashInit(); }
  void HashUpdate(const void* ABuffer, std::size_t ASize) override { FAlgorithm->HashUpdate(ABuffer, ASize); }
  void HashFinal(TNxDigestValues& AValues) override {
    FAlgorithm->HashFinal(FValue);
    AValues.Set(FAlgorithm->GetHashAlgorithm(), FValue);
    BurnBytes(FValue.data(), FValue.size());
  }

 private:
  INxHashAlgorithmPtr FAlgorithm;
  std::string_view FProvider;
  TNxBytes FValue;  // the finished digest, kept for its capacity
};

// Whether AHashes (siblings of one family) share a unit on the family's best lane path.
template <typename TWord>
bool SharesLanes(TNxHashes AHashes, std::span<const TNxLanePath<TWord>> APaths) {
  // A MinLanes of 0 means the best path never shares. With a MinLanes of 2, SHA-224 and SHA-256
  // together give 2 >= 2 and share a unit, while SHA-256 alone gives 1 < 2 and stays a unit of its
  // own.
  const std::size_t minLanes = BestPath(APaths).MinLanes;
  return minLanes > 0 && static_cast<std::size_t>(AHashes.Count()) >= minLanes;
}

template <typename TWord, std::size_t BlockBytes>
INxHashLanesPtr MakeLanes(TNxHashes AHashes, const TNxLanePath<TWord>* APath, const TWord* (*AInitial)(TNxHash)) {
  if (!APath) return nullptr;
  return std::make_unique<TNxBlockHashLanes<TWord, BlockBytes>>(AHashes, *APath, AInitial);
}

}  // namespace

std::vector<TNxHashes> HashLaneGroups(TNxHashes AHashes) {
  const TNxHashes sha256 = AHashes & Sha256Family;
  const TNxHashes sha512 = AHashes & Sha512Family;
  const bool share256 = SharesLanes(sha256, Sha256LanePaths());
  const bool share512 = SharesLanes(sha512, Sha512LanePaths());
  std::vector<TNxHashes> groups;
  for (TNxHash h : AHashes) {
    if (share256 && sha256.Contains(h)) {
      // A shared family is pushed once, at its first member, so its group takes that member's
      // place in the order.
      if (h == *sha256.begin()) groups.push_back(sha256);
    } else if (share512 && sha512.Contains(h)) {
      if (h == *sha512.begin()) groups.push_back(sha512);
    } else {
      groups.push_back({h});
    }
  }
  return groups;
}

INxHashLanesPtr CreateHashLanes(TNxHashes AHashes) {
  // A single hash always becomes a single-algorithm unit, even a SHA-2 member, since one lane
  // gains nothing from sharing.
  if (AHashes.Count() == 1) {
    const TNxHash h = *AHashes.begin();
    return std::make_unique<TNxSingleLane>(CreateHashAlgorithm(h), HashProvider(h));
  }
  // Without the Empty check, an empty set would pass as a subset of the family.
  if ((AHashes - Sha256Family).Empty() && !AHashes.Empty())
    return MakeLanes<std::uint32_t, 64>(AHashes, &BestPath(Sha256LanePaths()), Sha256InitialState);
  if ((AHashes - Sha512Family).Empty() && !AHashes.Empty())
    return MakeLanes<std::uint64_t, 128>(AHashes, &BestPath(Sha512LanePaths()), Sha512InitialState);
  return nullptr;
}

INxHashLanesPtr CreateHashLanes(TNxHashes AHashes, std::string_view AProvider) {
  if (AHashes.Empty()) return nullptr;
  // With a named provider a family member goes on the lane path even alone, and a path that
  // FindUsablePath does not find makes MakeLanes return null.
  if ((AHashes - Sha256Family).Empty())
    return MakeLanes<std::uint32_t, 64>(AHashes, FindUsablePath(Sha256LanePaths(), AProvider), Sha256InitialState);
  if ((AHashes - Sha512Family).Empty())
    return MakeLanes<std::uint64_t, 128>(AHashes, FindUsablePath(Sha512LanePaths(), AProvider), Sha512InitialState);
  if (AHashes.Count() > 1) return nullptr;
  const TNxHash h = *AHashes.begin();
  INxHashAlgorithmPtr algorithm = CreateHashAlgorithm(h, AProvider);
  return algorithm ? std::make_unique<TNxSingleLane>(std::move(algorithm), AProvider) : nullptr;
}

std::vector<TNxHashProvider> HashLaneProviders(TNxHash AHash) {
  // Only the two SHA-2 families have lane paths.
  if (Sha256Family.Contains(AHash)) return PathProviders(Sha256LanePaths());
  if (Sha512Family.Contains(AHash)) return PathProviders(Sha512LanePaths());
  return {};
}
