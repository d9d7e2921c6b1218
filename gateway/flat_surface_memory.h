// The flat pistons' surface (sir/flat_surface.h) built once per call.
#pragma once

#include <cstdlib>

#include "gateway/surface_memory.h"
#include "sir/flat_surface.h"

// The surface of a call's points (surface_memory_for), or nullptr.
inline const FlatSurface* build_flat_surface(const FlatGrid& g, int points, SurfaceMemory* m) {
  void* at = surface_memory_for(points, m, [&](size_t cap) { return flat_surface_bytes(g, cap); });
  return at != nullptr ? flat_surface_build(at, g) : nullptr;
}
