// The array plug-ins' surface built once per call (arrays/array_surface.h):
// its memory, given back when the call ends, and the build.
#pragma once

#include <cstdlib>

#include "arrays/array_surface.h"
#include "gateway/args.h"
#include "gateway/surface_memory.h"

// The surface of a call's points (surface_memory_for), or nullptr. Called
// after every check, before the points.
inline const ArraySurface* build_array_surface(const Points& points, const ArrayGeometry& g, SurfaceMemory* m) {
  void* at = surface_memory_for(points.No, m, [&](size_t cap) { return array_surface_bytes(g, cap); });
  return at != nullptr ? array_surface_build(at, g) : nullptr;
}
