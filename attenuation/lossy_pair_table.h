// The pairs (sample k, distance cell q) of a LossyColumn and their moments:
// lanes -lossy_near_lane .. lossy_near_lane of each sample (where the plain
// kernels put nearly every element) are indexed directly through
// near_pairs; the other lanes go through an open-addressed hash table.
// A pair's key is k << 32 | (q - cells_per_sample k + 2^31).
#pragma once

#include <cstddef>
#include <cstdint>

#include "lossy_column.h"

// The rare paths of lossy_column_add stay out of line, so that its common
// path keeps its values in registers.
#if defined(__GNUC__)
#define VESK_COLD __attribute__((noinline, cold))
#else
#define VESK_COLD
#endif

// Lanes -lossy_near_lane .. lossy_near_lane are indexed per sample without
// hashing.
const int lossy_near_lane = 1;

// Moments per pair, padded to an even count so that they are summed in
// pairs (the padding holds one moment more, never used).
inline std::size_t moment_stride(const LossyColumn* c) {
  return static_cast<std::size_t>(c->order + 2) & ~std::size_t(1);
}

// A new pair of zero moments; its index, or -1 when memory ran out (the
// column is then marked failed).
VESK_COLD int lossy_new_pair(LossyColumn* c, std::uint64_t key);

// The pair of key, a lane beyond the near ones: hashed, created when new;
// -1 when memory ran out (the column is then marked failed).
VESK_COLD int lossy_far_pair(LossyColumn* c, std::uint64_t key);
