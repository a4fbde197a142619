#pragma once
// What the processor (and the operating system, for the wide registers) offers the
// digest code paths. Detected once; QV_DIGEST_PORTABLE=1 in the environment reports
// nothing, which leaves every algorithm on its portable code.

struct TNxCpuFeatures {
  bool Ssse3 = false;
  bool Sse41 = false;
  bool Pclmul = false;
  bool Avx = false;  // with the operating system saving the 256-bit registers
  bool Avx2 = false;
  bool Bmi2 = false;
  bool Sha = false;
  bool Avx512 = false;  // F, VL and BW, with the operating system saving the 512-bit registers
  bool Vpclmul = false;
};

const TNxCpuFeatures& CpuFeatures();

// QV_DIGEST_PORTABLE is set to anything but "0".
bool DigestPortableForced();

// What the processor offers, whatever the environment says.
TNxCpuFeatures DetectCpuFeatures();
