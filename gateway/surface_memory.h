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
