#pragma once
// Block buffering, the 0x80 padding and the bit-length trailer, written once for the
// Merkle-Damgard algorithms. Each algorithm supplies its compression function (one of
// its code paths), its initial state and the byte order of its words.

#include <algorithm>
#include <bit>
#include <cstring>

#include "uBytes.h"
#include "uDigestPath.h"
#include "uHash.h"

// The bytes waiting for a whole block and the message length. Compression is the
// caller's: one state or several lanes over the same bytes.
template <std::size_t BlockBytes, std::endian Order>
struct TNxBlockBuffer {
  std::uint64_t LenLo;  // message length in bits, low and high halves
  std::uint64_t LenHi;
  std::uint32_t Index;  // bytes waiting in Buffer
  std::uint8_t Buffer[BlockBytes];

  // ACompress(blocks, count) absorbs whole blocks.
  template <typename TCompress>
  void Update(const std::uint8_t* AData, std::size_t ASize, TCompress&& ACompress) {
    if (ASize == 0) return;
    const std::uint64_t bits = static_cast<std::uint64_t>(ASize) << 3;
    LenLo += bits;
    LenHi += (static_cast<std::uint64_t>(ASize) >> 61) + (LenLo < bits ? 1 : 0);

    if (Index > 0) {
      const std::size_t take = std::min(ASize, BlockBytes - Index);
      std::memcpy(Buffer + Index, AData, take);
      Index += static_cast<std::uint32_t>(take);
      AData += take;
      ASize -= take;
      if (Index < BlockBytes) return;
      ACompress(Buffer, 1);
      Index = 0;
    }
    if (const std::size_t blocks = ASize / BlockBytes) {
      ACompress(AData, blocks);
      AData += blocks * BlockBytes;
      ASize -= blocks * BlockBytes;
    }
    std::memcpy(Buffer, AData, ASize);
    Index = static_cast<std::uint32_t>(ASize);
  }

  // Pads and compresses the last one or two blocks.
  template <typename TCompress>
  void Finish(TCompress&& ACompress) {
    constexpr std::size_t lengthBytes = BlockBytes / 8;  // 8, or 16 for 128-byte blocks
    std::size_t index = Index;
    Buffer[index++] = 0x80;
    if (BlockBytes - index < lengthBytes) {
      std::memset(Buffer + index, 0, BlockBytes - index);
      ACompress(Buffer, 1);
      index = 0;
    }
    std::memset(Buffer + index, 0, BlockBytes - index);
    std::uint8_t* tail = Buffer + BlockBytes - lengthBytes;
    if constexpr (lengthBytes == 16) {
      static_assert(Order == std::endian::big);
      StoreBE(tail, LenHi);
      StoreBE(tail + 8, LenLo);
    } else {
      Store<Order>(tail, LenLo);
    }
    ACompress(Buffer, 1);
  }
};

// The state words in the algorithm's byte order, cut to the digest length.
template <std::endian Order, typename TWord>
void StoreDigest(const TWord* AState, std::size_t AStateWords, TNxHash AHash, TNxBytes& ADigest) {
  ADigest.resize(static_cast<std::size_t>(HashDigestBytes(AHash)));
  std::uint8_t word[sizeof(TWord)];
  for (std::size_t i = 0; i < AStateWords && i * sizeof(TWord) < ADigest.size(); ++i) {
    Store<Order>(word, AState[i]);
    std::memcpy(ADigest.data() + i * sizeof(TWord), word, std::min(sizeof(TWord), ADigest.size() - i * sizeof(TWord)));
  }
  BurnBytes(word, sizeof word);
}

template <typename TWord, std::size_t BlockBytes, std::size_t StateWords, std::endian Order>
class TNxBlockHash : public TNxHashBase {
 public:
  // Absorbs ACount whole blocks.
  using TCompress = void (*)(TWord* AHash, const std::uint8_t* ABlocks, std::size_t ACount);

  explicit TNxBlockHash(const TNxDigestPath<TCompress>& APath) : FPath(&APath) {}
  ~TNxBlockHash() override {
    if (FInitialized) HashReset();
  }

  void HashInit() final {
    HashReset();
    LoadInitialState(FContext.Hash);
    FInitialized = true;
  }

  void HashReset() final {
    BurnBytes(&FContext, sizeof FContext);
    FInitialized = false;
  }

  void HashUpdate(const void* ABuffer, std::size_t ASize) final {
    FContext.Pending.Update(static_cast<const std::uint8_t*>(ABuffer), ASize, Compressor());
  }

  void HashFinal(TNxBytes& ADigest) final {
    FContext.Pending.Finish(Compressor());
    StoreDigest<Order>(FContext.Hash, StateWords, HashAlgorithm(), ADigest);
    HashReset();
  }

  bool RestoreState(const void* AState, int AStateSize) final {
    if (AStateSize < static_cast<int>(sizeof FContext)) return false;
    std::memcpy(&FContext, AState, sizeof FContext);
    FContext.Pending.Index %= BlockBytes;
    FInitialized = true;
    return true;
  }

 protected:
  int BlockSizeInBits() const final { return static_cast<int>(BlockBytes * 8); }
  virtual void LoadInitialState(TWord* AHash) const = 0;

 private:
  auto Compressor() {
    return [this](const std::uint8_t* ABlocks, std::size_t ACount) { FPath->Fn(FContext.Hash, ABlocks, ACount); };
  }

  struct TContext {
    TWord Hash[StateWords];
    TNxBlockBuffer<BlockBytes, Order> Pending;
  };
  TContext FContext{};
  const TNxDigestPath<TCompress>* FPath;
};
