/*
 * Fills the feature flags from CPUID leaves 1 and 7 on x86 builds, and counts a vector extension
 * only when XCR0 shows that the operating system saves its registers. The result is cached once
 * per process, and the environment override yields all-false flags. On other architectures every
 * flag stays false.
 */
#include "uCpuFeatures.h"

#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define QV_X86 1
#endif

namespace {

#ifdef QV_X86
// XCR0: which register files the operating system saves on a thread switch.
unsigned long long ReadXcr0() {
  unsigned eax = 0, edx = 0;
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return (static_cast<unsigned long long>(edx) << 32) | eax;
}
#endif

}  // namespace

TNxCpuFeatures DetectCpuFeatures() {
  TNxCpuFeatures f;
#ifdef QV_X86
  unsigned a = 0, b = 0, c = 0, d = 0;
  // When leaf 1 is unavailable, every flag stays false.
  if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
  f.Ssse3 = c & bit_SSSE3;
  f.Sse41 = c & bit_SSE4_1;
  f.Pclmul = c & bit_PCLMUL;
  const bool osxsave = c & bit_OSXSAVE;
  const unsigned long long xcr0 = osxsave ? ReadXcr0() : 0;
  const bool ymmSaved = (xcr0 & 0x6) == 0x6;      // SSE and AVX state
  const bool zmmSaved = (xcr0 & 0xE6) == 0xE6;    // and opmask, upper ZMM halves, ZMM16-31
  f.Avx = (c & bit_AVX) && ymmSaved;
  // Avx2, Sha, Avx512 and Vpclmul each also require flags that were set before them.
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
    f.Avx2 = f.Avx && (b & bit_AVX2);
    f.Bmi2 = b & bit_BMI2;
    f.Sha = (b & bit_SHA) && f.Sse41;
    f.Avx512 = f.Avx2 && zmmSaved && (b & bit_AVX512F) && (b & bit_AVX512VL) && (b & bit_AVX512BW);
    f.Vpclmul = f.Avx512 && f.Pclmul && (c & bit_VPCLMULQDQ);
  }
#endif
  return f;
}

bool DigestPortableForced() {
  const char* value = std::getenv("QV_DIGEST_PORTABLE");
  // An unset variable, an empty value and "0" all leave detection on.
  return value && *value && std::strcmp(value, "0") != 0;
}

const TNxCpuFeatures& CpuFeatures() {
  // A function-local static is initialised once, so the environment is read only on the first
  // call.
  static const TNxCpuFeatures features = DigestPortableForced() ? TNxCpuFeatures{} : DetectCpuFeatures();
  return features;
}
