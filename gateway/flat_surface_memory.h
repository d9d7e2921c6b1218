// The flat pistons' surface (sir/flat_surface.h) built once per call.
#pragma once

#include <cstdlib>

#include "gateway/surface_memory.h"
#include "sir/flat_surface.h"

// A call of more than one point builds the surface once, up to 256 MB (as
// the bowls); past that, or without the memory, its points form it one by
// one (the same values either way): nullptr.
inline const FlatSurface* build_flat_surface(const FlatGrid& g, int points, SurfaceMemory* m) {
  const size_t cap = size_t(256) << 20;
  if (points < 2) return nullptr;
  const size_t bytes = flat_surface_bytes(g, cap);
  if (bytes == 0) return nullptr;
  m->memory = std::malloc(bytes);
  return m->memory != nullptr ? flat_surface_build(m->memory, g) : nullptr;
}
