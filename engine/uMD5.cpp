/*
 * Computes MD5 block compression. Compress reads each 64-byte block as sixteen little-endian
 * words, runs 64 steps in four rounds of sixteen over four working words, and adds the result back
 * into the caller's state. LoadInitialState fills a fresh state. Paths offers the single portable
 * Compress to the block-hash base, which runs whichever path it is given over whole blocks.
 */
#include "uMD5.h"

// Every step is a chain through b: b is the previous step's result and arrives last.
// Each step adds what it can before b is known, so the chain holds only the work that
// needs b: F and I two operations, G (split into its two disjoint halves, which may be
// added instead of or-ed) and H one.
#define MD5_F(a, b, c, d, x, t, s) \
  a += (x) + (t);                 \
  a += d ^ (b & (c ^ d));         \
  a = std::rotl(a, s) + b
// With b = 0xF0, c = 0x0F and d = 0xCC, b & d is 0xC0 and c & ~d is 0x03. 0xC0 + 0x03 equals 0xC0
// | 0x03, because one half keeps only d's set bits and the other only its clear bits.
#define MD5_G(a, b, c, d, x, t, s) \
  a += (x) + (t) + (c & ~d);      \
  a += b & d;                     \
  a = std::rotl(a, s) + b
#define MD5_H(a, b, c, d, x, t, s) \
  a += (x) + (t);                 \
  a += b ^ (c ^ d);               \
  a = std::rotl(a, s) + b
#define MD5_I(a, b, c, d, x, t, s) \
  a += (x) + (t);                 \
  a += c ^ (b | ~d);              \
  a = std::rotl(a, s) + b

// These are RFC 1321's starting words. Compress only ever adds into them, so they must be loaded
// before the first block.
void TNxMD5Hash::LoadInitialState(std::uint32_t* AHash) const {
  AHash[0] = 0x67452301;
  AHash[1] = 0xefcdab89;
  AHash[2] = 0x98badcfe;
  AHash[3] = 0x10325476;
}

namespace {

// AHash must hold four words and ABlocks must hold ACount whole blocks. An ACount of zero leaves
// AHash as it was.
void Compress(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  for (; ACount--; ABlocks += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLE<std::uint32_t>(ABlocks + 4 * i);
    std::uint32_t a = AHash[0], b = AHash[1], c = AHash[2], d = AHash[3];

    // The argument order turns by one place each step, so the word just written becomes the next
    // step's b. This step updates a, and the next step passes a as its b. After four steps the
    // names are back in place.
    MD5_F(a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_F(d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_F(c, d, a, b, x[2], 0x242070db, 17);
    MD5_F(b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_F(a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_F(d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_F(c, d, a, b, x[6], 0xa8304613, 17);
    MD5_F(b, c, d, a, x[7], 0xfd469501, 22);
    MD5_F(a, b, c, d, x[8], 0x698098d8, 7);
    MD5_F(d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_F(c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_F(b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_F(a, b, c, d, x[12], 0x6b901122, 7);
    MD5_F(d, a, b, c, x[13], 0xfd987193, 12);
    MD5_F(c, d, a, b, x[14], 0xa679438e, 17);
    MD5_F(b, c, d, a, x[15], 0x49b40821, 22);

    // Round two takes message words at (1 + 5k) mod 16: 1, 6, 11, then 16 wraps to 0.
    MD5_G(a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_G(d, a, b, c, x[6], 0xc040b340, 9);
    MD5_G(c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_G(a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_G(d, a, b, c, x[10], 0x02441453, 9);
    MD5_G(c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_G(a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_G(d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_G(c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_G(b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_G(a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_G(d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_G(c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_G(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    // Round three steps by three from word 5: 5, 8, 11, 14, then 17 wraps to 1.
    MD5_H(a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_H(d, a, b, c, x[8], 0x8771f681, 11);
    MD5_H(c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_H(b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_H(a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_H(d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_H(c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_H(b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_H(a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_H(d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_H(c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_H(b, c, d, a, x[6], 0x04881d05, 23);
    MD5_H(a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_H(d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_H(c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_H(b, c, d, a, x[2], 0xc4ac5665, 23);

    // Round four steps by seven from word 0: 0, 7, 14, then 21 wraps to 5.
    MD5_I(a, b, c, d, x[0], 0xf4292244, 6);
    MD5_I(d, a, b, c, x[7], 0x432aff97, 10);
    MD5_I(c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_I(b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_I(a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_I(d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_I(c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_I(b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_I(a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_I(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_I(c, d, a, b, x[6], 0xa3014314, 15);
    MD5_I(b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_I(a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_I(d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_I(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_I(b, c, d, a, x[9], 0xeb86d391, 21);

    // Adding the block's result to the state it started from, modulo 2^32, chains the next block
    // to this one.
    AHash[0] += a;
    AHash[1] += b;
    AHash[2] += c;
    AHash[3] += d;
  }
}

constexpr TNxDigestPath<TNxMD5Hash::TCompress> Paths[] = {{"portable", AlwaysUsable, Compress}};

}  // namespace

// The qualifier is needed because inside this member a bare Paths would name the member function
// itself, not the table above.
std::span<const TNxDigestPath<TNxMD5Hash::TCompress>> TNxMD5Hash::Paths() { return ::Paths; }
