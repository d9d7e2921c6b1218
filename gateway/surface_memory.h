// The memory of a surface built once per call (the flat pistons' of
// sir/flat_surface.h, the disc array's): built before the points, shared
// read-only by the threads, given back when the call ends.
#pragma once

#include <cstdlib>

#include "arrays/set_disc_surface.h"
#include "arrays/set_rings_sir.h"
#include "sir/flat_surface.h"

struct SurfaceMemory {  // one surface's
  void* memory = nullptr;
  SurfaceMemory() = default;
  SurfaceMemory(const SurfaceMemory&) = delete;
  SurfaceMemory& operator=(const SurfaceMemory&) = delete;
  ~SurfaceMemory() { std::free(memory); }
};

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

// The annular array's: one disc surface per radius (none for a central
// disc of radius 0), in one block under the same cap.
inline const FlatSurface* const* build_rings_surfaces(const RingDrive& d, double dx, double dy, int points,
                                                      SurfaceMemory* m) {
  const size_t cap = size_t(256) << 20;
  if (points < 2 || d.Nr <= 0) return nullptr;
  auto grid = [&](int j) {
    return FlatGrid{FlatGridKind::Disc, d.radii[j], 0.0, dx, dy, focus_code(FocusMethod::Off), 0.0, 0.0};
  };
  auto skipped = [&](int j) { return j == 0 && d.radii[0] == 0; };  // no central disc
  const size_t head = (static_cast<size_t>(d.Nr) * sizeof(FlatSurface*) + 63) / 64 * 64;
  size_t total = head;
  for (int j = 0; j < d.Nr; ++j) {
    if (skipped(j)) continue;
    if (total >= cap) return nullptr;
    const size_t bytes = flat_surface_bytes(grid(j), cap - total);
    if (bytes == 0) return nullptr;
    total += (bytes + 63) / 64 * 64;
  }
  m->memory = std::malloc(total);
  if (m->memory == nullptr) return nullptr;
  char* at = static_cast<char*>(m->memory);
  const FlatSurface** discs = reinterpret_cast<const FlatSurface**>(at);
  size_t offset = head;
  for (int j = 0; j < d.Nr; ++j) {
    discs[j] = nullptr;
    if (skipped(j)) continue;
    discs[j] = flat_surface_build(at + offset, grid(j));
    offset += (flat_surface_bytes(grid(j), cap) + 63) / 64 * 64;
  }
  return discs;
}

// The disc array's, on the same terms.
inline const SetDiscSurface* build_set_disc_surface(double R, double dx, double dy, const ArrayDrive& drive, int points,
                                                    SurfaceMemory* m) {
  const size_t cap = size_t(256) << 20;
  if (points < 2) return nullptr;
  const size_t bytes = set_disc_surface_bytes(R, dx, dy, drive, cap);
  if (bytes == 0) return nullptr;
  m->memory = std::malloc(bytes);
  return m->memory != nullptr ? set_disc_surface_build(m->memory, R, dx, dy, drive) : nullptr;
}
