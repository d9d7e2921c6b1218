// The instruction set the hand-written yardsticks are built for: AVX2 (with
// FMA where the loop asks for it) on x86, as the kernels' fast paths are;
// elsewhere the processor's own baseline (NEON on aarch64), with no attribute.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define VESK_YARDSTICK_AVX2 __attribute__((target("avx2")))
#define VESK_YARDSTICK_AVX2_FMA __attribute__((target("avx2,fma")))
#else
#define VESK_YARDSTICK_AVX2
#define VESK_YARDSTICK_AVX2_FMA
#endif
