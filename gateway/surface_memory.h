// The memory of a surface built once per call (the flat pistons', the
// arrays', the strips' rows, the bowls' shell): taken before the points,
// shared read-only by the threads, given back when the call ends.
#pragma once

#include <cstdlib>

struct SurfaceMemory {  // one surface's
  void* memory = nullptr;
  SurfaceMemory() = default;
  SurfaceMemory(const SurfaceMemory&) = delete;
  SurfaceMemory& operator=(const SurfaceMemory&) = delete;
  ~SurfaceMemory() { std::free(memory); }
};

// A call of more than one point builds its surface once, up to
// surface_cap bytes; past that, for one point, or without the memory, its
// points form it one by one (the same values either way). bytes(cap) is
// the surface's size, 0 past cap. Returns the memory to build it in (held
// by m), or nullptr.
const size_t surface_cap = size_t(256) << 20;
template <class Bytes>
void* surface_memory_for(int points, SurfaceMemory* m, const Bytes& bytes) {
  if (points < 2) return nullptr;
  const size_t n = bytes(surface_cap);
  if (n == 0) return nullptr;
  m->memory = std::malloc(n);
  return m->memory;
}
