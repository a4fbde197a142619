#pragma once
// Block buffering, the 0x80 padding and the bit-length trailer, written once for the
// Merkle-Damgard algorithms. Each algorithm supplies its compression function, its
// initial state and the byte order of its words.

#include <algorithm>
#include <bit>
#include <cstring>

#include "uBytes.h"
#include "uHash.h"

template <typename TWord, std::size_t BlockBytes, std::size_t StateWords, std::endian Order>
class TNxBlockHash : public TNxHashBase {
 public:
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
    if (ASize == 0) return;
    const auto* p = static_cast<const std::uint8_t*>(ABuffer);
    const std::uint64_t bits = static_cast<std::uint64_t>(ASize) << 3;
    FContext.LenLo += bits;
    FContext.LenHi += (static_cast<std::uint64_t>(ASize) >> 61) + (FContext.LenLo < bits ? 1 : 0);

    if (FContext.Index > 0) {
      const std::size_t take = std::min(ASize, BlockBytes - FContext.Index);
      std::memcpy(FContext.Buffer + FContext.Index, p, take);
      FContext.Index += static_cast<std::uint32_t>(take);
      p += take;
      ASize -= take;
      if (FContext.Index < BlockBytes) return;
      Compress(FContext.Hash, FContext.Buffer, 1);
      FContext.Index = 0;
    }
    if (const std::size_t blocks = ASize / BlockBytes) {
      Compress(FContext.Hash, p, blocks);
      p += blocks * BlockBytes;
      ASize -= blocks * BlockBytes;
    }
    std::memcpy(FContext.Buffer, p, ASize);
    FContext.Index = static_cast<std::uint32_t>(ASize);
  }

  void HashFinal(TNxBytes& ADigest) final {
    constexpr std::size_t lengthBytes = BlockBytes / 8;  // 8, or 16 for 128-byte blocks
    std::uint8_t* buf = FContext.Buffer;
    std::size_t index = FContext.Index;
    buf[index++] = 0x80;
    if (BlockBytes - index < lengthBytes) {
      std::memset(buf + index, 0, BlockBytes - index);
      Compress(FContext.Hash, buf, 1);
      index = 0;
    }
    std::memset(buf + index, 0, BlockBytes - index);
    std::uint8_t* tail = buf + BlockBytes - lengthBytes;
    if constexpr (lengthBytes == 16) {
      static_assert(Order == std::endian::big);
      StoreBE(tail, FContext.LenHi);
      StoreBE(tail + 8, FContext.LenLo);
    } else {
      Store<Order>(tail, FContext.LenLo);
    }
    Compress(FContext.Hash, buf, 1);

    std::uint8_t out[StateWords * sizeof(TWord)];
    for (std::size_t i = 0; i < StateWords; ++i) Store<Order>(out + i * sizeof(TWord), FContext.Hash[i]);
    ADigest.assign(out, out + GetDigestSize() / 8);
    BurnBytes(out, sizeof out);
    HashReset();
  }

  bool RestoreState(const void* AState, int AStateSize) final {
    if (AStateSize < static_cast<int>(sizeof FContext)) return false;
    std::memcpy(&FContext, AState, sizeof FContext);
    FContext.Index %= BlockBytes;
    FInitialized = true;
    return true;
  }

 protected:
  int BlockSizeInBits() const final { return static_cast<int>(BlockBytes * 8); }
  virtual void LoadInitialState(TWord* AHash) const = 0;
  // Absorbs ACount whole blocks.
  virtual void Compress(TWord* AHash, const std::uint8_t* ABlocks, std::size_t ACount) const = 0;

 private:
  struct TContext {
    TWord Hash[StateWords];
    std::uint64_t LenLo;  // message length in bits, low and high halves
    std::uint64_t LenHi;
    std::uint32_t Index;  // bytes waiting in Buffer
    std::uint8_t Buffer[BlockBytes];
  };
  TContext FContext{};
};
