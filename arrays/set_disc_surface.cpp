/*
 * Lays out the rows and centres of a disc array in one block of memory. The caller first asks
 * set_disc_surface_bytes for the size, and on a nonzero answer passes a block of that size to
 * set_disc_surface_build with the same arguments. Both go through for_each_disc_row, so the counts
 * that size the block match the values written into it.
 */
#include "set_disc_surface.h"

#include <cmath>

namespace {

// Rounds up to a multiple of 64, so each array starts a multiple of 64 bytes into the block: 1
// gives 64, 64 stays 64, 65 gives 128.
size_t round_up(size_t bytes) { return (bytes + 63) / 64 * 64; }

// Every element's rows in the kernel's order: row(j, y, x_first, x_last);
// a false return ends the walk.
template <class Row>
void for_each_disc_row(double R, double dy, double dx, const ArrayDrive& drive, const Row& row) {
  for (int j = 0; j < drive.Ne; ++j) {
    const Point3 c = element_centre(drive.centres, drive.Ne, j);
    for (double y = (c.y - R) + dy / 2; y <= c.y + R; y += dy) {
      const double half_chord = std::sqrt(R * R - (y - c.y) * (y - c.y));
      if (!row(j, y, (c.x - half_chord) + dx / 2, c.x + half_chord)) return;
    }
  }
}

}  // namespace

size_t set_disc_surface_bytes(double R, double dx, double dy, const ArrayDrive& drive, size_t cap) {
  size_t rows = 0, centres = 0;
  bool over = false;
  for_each_disc_row(R, dy, dx, drive, [&](int, double, double first, double last) {
    ++rows;
    // The cap is tested at each centre, so a very fine dx stops the count early instead of walking
    // the whole row.
    for (double x = first; x <= last && !over; x += dx) over = ++centres * sizeof(double) > cap;
    over = over || (rows * 3 + centres) * sizeof(double) > cap;  // a bound on the layout below
    return !over;
  });
  if (over) return 0;
  const size_t bytes = round_up(sizeof(SetDiscSurface)) + round_up((static_cast<size_t>(drive.Ne) + 1) * sizeof(long)) +
                       round_up(rows * sizeof(double)) + round_up((rows + 1) * sizeof(long)) +
                       round_up(centres * sizeof(double));
  return bytes <= cap ? bytes : 0;
}

const SetDiscSurface* set_disc_surface_build(void* memory, double R, double dx, double dy, const ArrayDrive& drive) {
  size_t rows = 0, centres = 0;
  // The totals are needed before any array can be placed, hence a counting walk ahead of the
  // filling one. No cap is tested here.
  for_each_disc_row(R, dy, dx, drive, [&](int, double, double first, double last) {
    ++rows;
    for (double x = first; x <= last; x += dx) ++centres;
    return true;
  });
  char* at = static_cast<char*>(memory);
  SetDiscSurface* s = reinterpret_cast<SetDiscSurface*>(at);
  at += round_up(sizeof(SetDiscSurface));
  s->R = R;
  s->dx = dx;
  s->dy = dy;
  s->Ne = drive.Ne;
  s->rows = static_cast<long>(rows);
  s->centres = static_cast<long>(centres);
  s->element_rows = reinterpret_cast<long*>(at);
  at += round_up((static_cast<size_t>(drive.Ne) + 1) * sizeof(long));
  s->ys = reinterpret_cast<double*>(at);
  at += round_up(rows * sizeof(double));
  s->at = reinterpret_cast<long*>(at);
  at += round_up((rows + 1) * sizeof(long));
  s->xs = reinterpret_cast<double*>(at);
  // k counts rows and f centres over the whole array. One element at the origin with R = 1 and dx
  // = dy = 0.5 has rows of 3, 4, 4 and 3 centres, giving at = 0, 3, 7, 11, 14 and element_rows =
  // 0, 4.
  long k = 0, f = 0;
  int element = 0;
  s->element_rows[0] = 0;
  for_each_disc_row(R, dy, dx, drive, [&](int j, double y, double first, double last) {
    while (element < j) s->element_rows[++element] = k;  // elements without rows included
    s->ys[k] = y;
    s->at[k] = f;
    for (double x = first; x <= last; x += dx) s->xs[f++] = x;
    ++k;
    return true;
  });
  while (element < drive.Ne) s->element_rows[++element] = k;
  s->at[k] = f;
  return s;
}
