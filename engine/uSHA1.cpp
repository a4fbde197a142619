/*
 * Computes SHA-1 block compression. Each 64-byte block is read as sixteen big-endian words and run
 * through 80 steps, with the schedule expanded in a sixteen-word ring, and the result is added
 * back into the state. Paths lists the compressions: the SHA-NI one first where built for x86, and
 * the portable one last.
 */
#include "uSHA1.h"

#include "isa/uDigestIsa.h"

void TNxSHA1Hash::LoadInitialState(std::uint32_t* AHash) const {
  AHash[0] = 0x67452301;
  AHash[1] = 0xEFCDAB89;
  AHash[2] = 0x98BADCFE;
  AHash[3] = 0x10325476;
  AHash[4] = 0xC3D2E1F0;
}

namespace {

// Rounds rename the five registers instead of moving them; the schedule lives in a
// 16-word ring, expanded in place as rounds consume it.
#define SHA1_W(i) (w[(i) & 15] = std::rotl(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i) & 15], 1))
#define SHA1_R0(v, x, y, z, u, i) u += ((x & (y ^ z)) ^ z) + w[i] + 0x5A827999 + std::rotl(v, 5), x = std::rotl(x, 30)
// From step 16 on, each step first overwrites w[i & 15] from the ring words at i-3, i-8, i-14 and
// i-16. A slot is therefore rewritten only after its old value, the i-16 word, has been read.
#define SHA1_R1(v, x, y, z, u, i) \
  u += ((x & (y ^ z)) ^ z) + SHA1_W(i) + 0x5A827999 + std::rotl(v, 5), x = std::rotl(x, 30)
#define SHA1_R2(v, x, y, z, u, i) u += (x ^ y ^ z) + SHA1_W(i) + 0x6ED9EBA1 + std::rotl(v, 5), x = std::rotl(x, 30)
// This is the majority of x, y and z: a bit is set when at least two of the three have it.
#define SHA1_R3(v, x, y, z, u, i) \
  u += (((x | y) & z) | (x & y)) + SHA1_W(i) + 0x8F1BBCDC + std::rotl(v, 5), x = std::rotl(x, 30)
#define SHA1_R4(v, x, y, z, u, i) u += (x ^ y ^ z) + SHA1_W(i) + 0xCA62C1D6 + std::rotl(v, 5), x = std::rotl(x, 30)

#define SHA1_FIVE(R, i)          \
  R(a, b, c, d, e, (i));         \
  R(e, a, b, c, d, (i) + 1);     \
  R(d, e, a, b, c, (i) + 2);     \
  R(c, d, e, a, b, (i) + 3);     \
  R(b, c, d, e, a, (i) + 4)

}  // namespace

void Sha1CompressPortable(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  for (; ACount--; ABlocks += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBE<std::uint32_t>(ABlocks + 4 * i);
    std::uint32_t a = AHash[0], b = AHash[1], c = AHash[2], d = AHash[3], e = AHash[4];
    SHA1_FIVE(SHA1_R0, 0);
    SHA1_FIVE(SHA1_R0, 5);
    SHA1_FIVE(SHA1_R0, 10);
    // Step 15 is the last to read a loaded word, so the group of five splits here. One R0 runs,
    // then four R1 continue the same renaming.
    SHA1_R0(a, b, c, d, e, 15);
    SHA1_R1(e, a, b, c, d, 16);
    SHA1_R1(d, e, a, b, c, 17);
    SHA1_R1(c, d, e, a, b, 18);
    SHA1_R1(b, c, d, e, a, 19);
    SHA1_FIVE(SHA1_R2, 20);
    SHA1_FIVE(SHA1_R2, 25);
    SHA1_FIVE(SHA1_R2, 30);
    SHA1_FIVE(SHA1_R2, 35);
    SHA1_FIVE(SHA1_R3, 40);
    SHA1_FIVE(SHA1_R3, 45);
    SHA1_FIVE(SHA1_R3, 50);
    SHA1_FIVE(SHA1_R3, 55);
    SHA1_FIVE(SHA1_R4, 60);
    SHA1_FIVE(SHA1_R4, 65);
    SHA1_FIVE(SHA1_R4, 70);
    SHA1_FIVE(SHA1_R4, 75);
    AHash[0] += a;
    AHash[1] += b;
    AHash[2] += c;
    AHash[3] += d;
    AHash[4] += e;
  }
}

namespace {
#ifdef QV_DIGEST_X86
bool HasShaNi(const TNxCpuFeatures& AFeatures) { return AFeatures.Sha; }
#endif
// Entries run best first. Without QV_DIGEST_X86 the portable path is the only one.
constexpr TNxDigestPath<TNxSHA1Hash::TCompress> Paths[] = {
#ifdef QV_DIGEST_X86
    {"shani", HasShaNi, Sha1CompressShaNi},
#endif
    {"portable", AlwaysUsable, Sha1CompressPortable},
};
}  // namespace

std::span<const TNxDigestPath<TNxSHA1Hash::TCompress>> TNxSHA1Hash::Paths() { return ::Paths; }
