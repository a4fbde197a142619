#pragma once
// The processor-specific digest kernels. Each lives in a file of its own built with
// the instruction-set flags it needs, and is only called after the features were
// detected. Those files include nothing but this header, <immintrin.h> and the fixed-
// width integer headers: an inline function from any other header would be compiled
// there with the wider instruction set, and the linker may keep that copy for everyone.

#include <cstddef>
#include <cstdint>

// The SHA-2 round constants, for the portable code and the kernels alike (data, so
// sharing them is safe where sharing inline functions is not).
alignas(64) inline constexpr std::uint32_t Sha256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

alignas(64) inline constexpr std::uint64_t Sha512RoundConstants[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};

#if defined(__x86_64__) || defined(__i386__)
#define QV_DIGEST_X86 1

// CRC-32 by carry-less multiplication; the register is the running (not complemented) one.
std::uint32_t Crc32UpdatePclmul(std::uint32_t ACrc, const std::uint8_t* AData, std::size_t ASize);
std::uint32_t Crc32UpdateVpclmul(std::uint32_t ACrc, const std::uint8_t* AData, std::size_t ASize);

void Sha1CompressShaNi(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);
void Sha256CompressShaNi(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);

// SHA-512 with the message schedule in vector registers and the rounds in general ones.
void Sha512CompressAvx2(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);
// SHA-512 with the rounds in vector registers too.
void Sha512CompressAvx512(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);

// Several states of one family over the same blocks: AStates holds ALanes states of
// eight words one after another (at most 2 for SHA-256, 4 for SHA-512). The message
// schedule is computed once per block for all of them.
void Sha256LanesShaNi(std::uint32_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount);
void Sha512LanesAvx2(std::uint64_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount);
void Sha512LanesAvx512(std::uint64_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount);

#endif

// The portable CRC-32, for the few bytes around the folded stretch.
std::uint32_t Crc32UpdatePortable(std::uint32_t ACrc, const std::uint8_t* AData, std::size_t ASize);
