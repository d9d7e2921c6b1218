// The family yardsticks built for AVX2 (bench/CMakeLists.txt gives -mavx2 on
// x86); elsewhere they are absent and the benchmark says so.
#include "plain_loops.h"

#if defined(__x86_64__) || defined(__i386__)
#define PLAIN_NS plain_avx2
#include "plain_loops.inc"
bool plain_avx2_built() { return true; }
#else
namespace plain_avx2 {
long flat(const PlainSurface&, double, double, double, const PlainWindow&, double*) { return 0; }
long bowl(const PlainSurface&, double, double, double, double, double, double, const PlainWindow&, double*) {
  return 0;
}
long tube(const PlainSurface&, double, double, double, double, double, double, const PlainWindow&, double*) {
  return 0;
}
long shell(const PlainSurface&, double, double, double, const PlainWindow&, double*) { return 0; }
}  // namespace plain_avx2
bool plain_avx2_built() { return false; }
#endif
