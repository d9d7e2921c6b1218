// The pair table of a LossyColumn: new pairs and the hashed far lanes.
#include "lossy_pair_table.h"

namespace {
std::size_t table_index(std::uint64_t key, int shift) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
}

void rebuild_table(LossyColumn* c, std::size_t size) {
  // The table holds every pair, the near lanes' too: at most half full, or
  // the probes below would never find a free slot.
  int bits = 0;
  while ((std::size_t(1) << bits) < size || (std::size_t(1) << bits) < 2 * c->pair_keys.size() + 2) ++bits;
  c->table.assign(std::size_t(1) << bits, -1);
  c->table_shift = 64 - bits;
  const std::size_t mask = c->table.size() - 1;
  for (std::size_t p = 0; p < c->pair_keys.size(); ++p) {
    std::size_t at = table_index(c->pair_keys[p], c->table_shift);
    while (c->table[at] >= 0) at = (at + 1) & mask;
    c->table[at] = static_cast<int>(p);
  }
}

}  // namespace

VESK_COLD int lossy_new_pair(LossyColumn* c, std::uint64_t key) {
  try {
    const int p = static_cast<int>(c->pair_keys.size());
    c->pair_keys.push_back(key);
    c->moments.resize(c->moments.size() + moment_stride(c), 0.0);
    return p;
  } catch (...) {
    c->failed = true;
    return -1;
  }
}

VESK_COLD int lossy_far_pair(LossyColumn* c, std::uint64_t key) {
  try {
    if (c->table.empty()) rebuild_table(c, 64);
    const std::size_t mask = c->table.size() - 1;
    std::size_t at = table_index(key, c->table_shift);
    for (;;) {
      const int p = c->table[at];
      if (p < 0) break;
      if (c->pair_keys[static_cast<std::size_t>(p)] == key) return p;
      at = (at + 1) & mask;
    }
    const int p = lossy_new_pair(c, key);
    if (p < 0) return -1;
    if (2 * c->pair_keys.size() > c->table.size()) {
      rebuild_table(c, 2 * c->table.size());
    } else {
      c->table[at] = p;
    }
    return p;
  } catch (...) {
    c->failed = true;
    return -1;
  }
}
