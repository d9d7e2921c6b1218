// The array plug-ins' surface built once per call (arrays/array_surface.h):
// its memory, given back when the call ends, and the build.
#pragma once

#include <cstdlib>

#include "arrays/array_surface.h"
#include "gateway/args.h"
#include "gateway/surface_memory.h"

// A call of more than one point builds the surface once, up to 256 MB, as
// the bowls do; past that, or without the memory, its points form it one
// by one (the same values either way): null then. Called after every
// check, before the points.
inline const ArraySurface* build_array_surface(const Points& points, const ArrayGeometry& g, SurfaceMemory* m) {
  const size_t cap = size_t(256) << 20;
  if (points.No < 2) return nullptr;
  const size_t bytes = array_surface_bytes(g, cap);
  if (bytes == 0) return nullptr;
  m->memory = std::malloc(bytes);
  return m->memory != nullptr ? array_surface_build(m->memory, g) : nullptr;
}
