/*
 * Turns an aperture struct handed over by the caller into a typed record of one of fourteen kinds
 * and then runs the kernels for that kind. Reading checks the struct, lays its args out in the
 * argument order of the kind's own SIR plug-in, passes that list to the plug-in's reader, and
 * derives boxes with delay ranges that bound where sound can come from. The same kind then selects
 * the surface builder and the point kernel, while arrival times and sample windows come from the
 * boxes alone. An array can also be split into apertures of one element each, whose drives point
 * into number storage returned beside them.
 */
#include "aperture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arrays/array_laws.h"
#include "sir/piston_focus_delay.h"

// The two counts are the args that go before and after the step, delay and medium rows in the
// reader's list. For set_plate, 2 and 7 mean that args must hold 9 cells and that the list has 1 +
// 2 + 3 + 7 = 13 entries. A wrong count here shifts what the reader takes for each argument.
const ApertureKindInfo aperture_kinds[14] = {
    {"plate", "vesk_plate", ApertureKind::Plate, 1, 0},
    {"disc", "vesk_disc", ApertureKind::Disc, 1, 0},
    {"strip", "vesk_strip", ApertureKind::Strip, 1, 0},
    {"plate_foc", "vesk_plate_foc", ApertureKind::PlateFoc, 1, 2},
    {"disc_foc", "vesk_disc_foc", ApertureKind::DiscFoc, 1, 2},
    {"bowl_in", "vesk_bowl_in", ApertureKind::BowlIn, 1, 0},
    {"bowl_out", "vesk_bowl_out", ApertureKind::BowlOut, 1, 0},
    {"tube_in", "vesk_tube_in", ApertureKind::TubeIn, 1, 0},
    {"tube_out", "vesk_tube_out", ApertureKind::TubeOut, 1, 0},
    {"set_plate", "vesk_set_plate", ApertureKind::SetPlate, 2, 7},
    {"set_disc", "vesk_set_disc", ApertureKind::SetDisc, 2, 7},
    {"set_rings", "vesk_set_rings", ApertureKind::SetRings, 1, 5},
    {"set_tube_in", "vesk_set_tube_in", ApertureKind::SetTubeIn, 2, 7},
    {"set_tube_out", "vesk_set_tube_out", ApertureKind::SetTubeOut, 2, 7},
};

// The match is exact, case included. The pointer leads into the static table, so an Aperture can
// keep it as its info for as long as it lives; an unknown text gives nullptr.
const ApertureKindInfo* aperture_kind(const std::string& text) {
  for (const ApertureKindInfo& k : aperture_kinds)
    if (text == k.text) return &k;
  return nullptr;
}

namespace {

// "Argument N: rest" for the checks of the struct itself.
[[noreturn]] void refuse(int position, const std::string& rest) {
  // Callers go on after a refusal without a return statement, so they rely on raise_error not
  // coming back. The joined text is a temporary that lives until that call is over.
  raise_error(("Argument " + std::to_string(position) + ": " + rest).c_str());
}

// Reads element 0 only, which is why the 1 x 1 check must come first. mxGetField also gives null
// for a field that exists but was never assigned, and that case gets the same message.
const mxArray* field_of(const mxArray* a, int position, const char* name) {
  const mxArray* f = mxGetField(a, 0, name);
  if (!f) refuse(position, std::string("the aperture has no field ") + name + "!");
  return f;
}

// The struct's own checks: a 1 x 1 struct, a known kind, args a cell of the
// kind's count, step two doubles. Gives the kind; *args and *step.
const ApertureKindInfo* aperture_fields(const mxArray* a, int position, const mxArray** args, const double** step) {
  // An empty struct array has no element 0 to read, and in a longer one the other elements would
  // be silently ignored, so both are refused.
  if (!mxIsStruct(a) || mxGetNumberOfElements(a) != 1)
    raise_error(("Argument " + std::to_string(position) +
                 " must be an aperture (a 1x1 struct with fields kind, args and step)!")
                    .c_str());
  // The three fields are fetched before their types are looked at, so a missing step is reported
  // ahead of a kind that is not a string.
  const mxArray* kind = field_of(a, position, "kind");
  *args = field_of(a, position, "args");
  const mxArray* s = field_of(a, position, "step");
  if (!mxIsChar(kind)) refuse(position, "the aperture's kind must be a string!");
  const std::string text = whole_text(kind);
  const ApertureKindInfo* info = aperture_kind(text);
  // The lookup uses the whole text; only the message is cut to 40 characters, so that a long
  // string cannot swamp it.
  if (!info) refuse(position, "unknown aperture kind " + text.substr(0, 40) + "!");
  if (!mxIsCell(*args)) refuse(position, "the aperture's args must be a cell array!");
  // For plate_foc this is 1 + 2 = 3. The number of elements is compared, not the shape, so a row
  // and a column cell are both accepted.
  const int count = info->before + info->after;
  if (mxGetNumberOfElements(*args) != static_cast<size_t>(count))
    refuse(position, "the aperture's args must hold " + std::to_string(count) + " values for kind " + info->text + "!");
  // The product of the sides is tested, so 1 x 2 and 2 x 1 both pass.
  if (!is_double_matrix(s) || mxGetM(s) * mxGetN(s) != 2)
    refuse(position, "the aperture's step must be a vector of length 2 ([dx dy])!");
  *step = mxGetPr(s);
  return info;
}

// A box [lo, hi] and its delay range.
ArrivalPiece piece(double x0, double x1, double y0, double y1, double z0, double z1, double tau_lo, double tau_hi) {
  return ArrivalPiece{{x0, y0, z0}, {x1, y1, z1}, tau_lo, tau_hi};
}

// The height of a spherical or cylindrical cap of radius R over a half
// width (a rim past the radius is taken at the full height R).
double cap_height(double R, double half_width) { return R - std::sqrt(std::max(0.0, R * R - half_width * half_width)); }

// The delay range of the focused pistons' law over elements with |xc| <= xm
// and |yc| <= ym: the law falls with the element's distance from the axis.
void piston_delay_range(const Focusing& f, double a, double b, double ab, double xm, double ym, double cp, double* lo,
                        double* hi) {
  const int method = f.method;
  const FocusMethod m = static_cast<FocusMethod>(method);
  // A method other than these four gives the range [0, 0], so the focal length and the reference
  // are not used for it.
  if (m != FocusMethod::X && m != FocusMethod::Y && m != FocusMethod::XY && m != FocusMethod::XPlusY) {
    *lo = *hi = 0.0;
    return;
  }
  // Each delay is (reference - distance to the focus) * 1000 / cp, with lengths in mm, cp in m/s
  // and the result in us. The farthest element therefore gives the lowest delay and the nearest
  // the highest.
  const double reference = piston_focus_reference(method, f.F, a, b, ab);
  const double F2 = f.F * f.F;
  // The nearest element is the one on the axis, at distance |F|. With method X, F = 30 and xm =
  // 40, near is 30 and far is 50; at cp = 1500 the range is 20 * 1000 / 1500 = 13.3 us wide.
  double near = std::fabs(f.F), far = 0;
  switch (m) {
    case FocusMethod::X:
      far = std::sqrt(F2 + xm * xm);
      break;
    case FocusMethod::Y:
      far = std::sqrt(F2 + ym * ym);
      break;
    case FocusMethod::XY:
      far = std::sqrt(F2 + xm * xm + ym * ym);
      break;
    // Only XPlusY gets here, since the test at the top has turned the other methods away. Its law
    // adds one distance in x and one in y, so the element on the axis counts |F| twice.
    default:
      near = 2 * std::fabs(f.F);
      far = std::sqrt(F2 + xm * xm) + std::sqrt(F2 + ym * ym);
      break;
  }
  *lo = (reference - far) * 1000 / cp;
  *hi = (reference - near) * 1000 / cp;
}

// One piece per array element: the element's box around its centre (the
// half sides hx, hy; z from z0 to z1 about the centre's z, or about 0 when
// the geometry ignores zc), its delay the law's.
void array_pieces(const ArrayDrive& d, double hx, double hy, double z0, double z1, bool tube, double cp,
                  std::vector<ArrivalPiece>* out) {
  // The centres are stored by column: Ne values of x, then Ne of y. The extent covers the whole
  // array because the steering and focusing laws are measured against it.
  const ArrayExtent extent = array_extent(d.centres, d.centres + d.Ne, d.Ne);
  // Delays given by the caller replace the focusing law. In that case the value handed to
  // focusing_delay for element j is its own delay instead of the focal length F.
  const FocusMethod focus = d.focus_delays ? FocusMethod::UserDefined : d.focus;
  for (int j = 0; j < d.Ne; ++j) {
    const Point3 c = element_centre(d.centres, d.Ne, j);
    const double a = d.focus_delays ? d.focus_delays[j] : d.F;
    const double tau =
        steering_delay(d.steer, d.theta, d.phi, c.x, c.y, extent, cp) + focusing_delay(focus, a, c.x, c.y, extent, cp);
    if (tube) {
      // Centred on y = 0 whatever yc; raised by zc or mirrored.
      const double zc = std::fabs(c.z);
      // The box spans both signs of zc. With |zc| = 2 and a cap height of 1 (z0 = -1, z1 = 1) it
      // runs from -3 to 3, which holds the raised element and its mirror image alike.
      out->push_back(piece(c.x - hx, c.x + hx, -hy, hy, -zc + z0, zc + z1, tau, tau));
    } else {
      out->push_back(piece(c.x - hx, c.x + hx, c.y - hy, c.y + hy, c.z + z0, c.z + z1, tau, tau));
    }
  }
}

// Gives a single box for the whole annular array, wide enough for the largest radius, with one
// delay range over its rings. The bounds are loose for an inner ring but still hold.
void ring_pieces(const RingDrive& d, double dt, double cp, std::vector<ArrivalPiece>* out) {
  const double* r = d.radii;
  double rmax = 0;
  // Takes the largest magnitude, so the bound depends neither on the order of the radii nor on
  // their signs.
  for (int i = 0; i < d.Nr; ++i) rmax = std::max(rmax, std::fabs(r[i]));
  // The kernel's shifts: trunc(D / dt) + 1 samples, D the ring's law; the
  // discs before their shift are windowed too, so 0 stays in the range.
  double lo = 0, hi = 0;
  // The first ring is a disc with one radius and each later ring has an inner and an outer one, so
  // 5 radii make 3 rings.
  const int Ne = (d.Nr + 1) / 2;
  for (int i = 0; i < Ne; ++i) {
    // With dt = 0.01, a D of 0.025 gives trunc(2.5) + 1 = 3 samples, or 0.03 us. Truncation goes
    // towards zero, so a D of -0.025 gives -2 + 1 = -1 sample, or -0.01 us.
    const double shift = (std::trunc(ring_law(&d, i, cp).D / dt) + 1) * dt;
    lo = std::min(lo, shift);
    hi = std::max(hi, shift);
  }
  out->push_back(piece(-rmax, rmax, -rmax, rmax, 0, 0, lo, hi));
}

// The bounds of every kind; the SIR reader has checked the sizes.
void arrival_pieces(Aperture* ap) {
  // Plate, disc and tube arrays get one piece per element, in element order; the other kinds get
  // exactly one piece. aperture_elements picks piece j for element j, so this order and count must
  // be kept.
  std::vector<ArrivalPiece>* out = &ap->pieces;
  const double cp = ap->cp;
  switch (ap->info->kind) {
    case ApertureKind::Plate: {
      const double hx = std::fabs(ap->plate.a) / 2, hy = std::fabs(ap->plate.b) / 2;
      out->push_back(piece(-hx, hx, -hy, hy, 0, 0, 0, 0));
      break;
    }
    case ApertureKind::Disc: {
      const double R = std::fabs(ap->disc.R);
      out->push_back(piece(-R, R, -R, R, 0, 0, 0, 0));
      break;
    }
    case ApertureKind::Strip: {
      const double hx = std::fabs(ap->strip.a) / 2;
      // The strip is bounded by a segment on the x axis with no extent in y, so the point's y
      // counts in full in both the nearest and the farthest distance.
      out->push_back(piece(-hx, hx, 0, 0, 0, 0, 0, 0));
      break;
    }
    case ApertureKind::PlateFoc: {
      const PlateFocInputs& p = ap->plate_foc;
      const double hx = std::fabs(p.a) / 2, hy = std::fabs(p.b) / 2;
      double lo, hi;
      piston_delay_range(p.focus, p.a, p.b, std::sqrt(p.a * p.a + p.b * p.b), hx, hy, cp, &lo, &hi);
      out->push_back(piece(-hx, hx, -hy, hy, 0, 0, lo, hi));
      break;
    }
    case ApertureKind::DiscFoc: {
      const DiscFocInputs& d = ap->disc_foc;
      const double R = std::fabs(d.R);
      double lo, hi;
      // R stands for both half widths, so for method XY the farthest element is taken at the
      // corner of the square around the disc. With F = 4 and R = 3 that is sqrt(34) = 5.83 against
      // 5 at the rim: the lower delay bound is earlier than needed, never too late.
      piston_delay_range(d.focus, d.R, d.R, d.R, R, R, cp, &lo, &hi);
      out->push_back(piece(-R, R, -R, R, 0, 0, lo, hi));
      break;
    }
    case ApertureKind::BowlIn:
    case ApertureKind::BowlOut: {
      const double R = std::fabs(ap->bowl.R), Rc = std::fabs(ap->bowl.Rc);
      // For Rc = 5 and R = 3 the height is 5 - sqrt(25 - 9) = 1. The box reaches that far on both
      // sides of z = 0, so one piece serves the inward and the outward bowl.
      const double h = cap_height(Rc, R);
      out->push_back(piece(-R, R, -R, R, -h, h, 0, 0));
      break;
    }
    case ApertureKind::TubeIn:
    case ApertureKind::TubeOut: {
      const TubeInputs& t = ap->tube;
      const double hx = std::fabs(t.a) / 2, hy = std::fabs(t.b) / 2, R = std::fabs(t.R);
      const double h = cap_height(R, hy);
      out->push_back(piece(-hx, hx, -hy, hy, -h, h, 0, 0));
      break;
    }
    case ApertureKind::SetPlate:
      array_pieces(ap->set_plate.drive, std::fabs(ap->set_plate.a) / 2, std::fabs(ap->set_plate.b) / 2, 0, 0, false, cp,
                   out);
      break;
    case ApertureKind::SetDisc: {
      const double R = std::fabs(ap->set_disc.R);
      array_pieces(ap->set_disc.drive, R, R, 0, 0, false, cp, out);
      break;
    }
    case ApertureKind::SetRings:
      ring_pieces(ap->set_rings.drive, ap->dt, cp, out);
      break;
    case ApertureKind::SetTubeIn:
    case ApertureKind::SetTubeOut: {
      const SetTubeInputs& t = ap->set_tube;
      const double hx = std::fabs(t.a) / 2, hy = std::fabs(t.b) / 2, R = std::fabs(t.R);
      const double h = cap_height(R, hy);
      array_pieces(t.drive, hx, hy, -h, h, true, cp, out);
      break;
    }
  }
}

// The SIR reader of the kind on the laid-out argument list.
void read_record(Aperture* ap, const mxArray* prhs[]) {
  // Fills only the member that belongs to the kind. The in and out forms of bowls and tubes share
  // a member, so later code must go by info->kind, not by the record, to tell them apart.
  switch (ap->info->kind) {
    case ApertureKind::Plate:
      ap->plate = plate_inputs(prhs);
      break;
    case ApertureKind::Disc:
      ap->disc = disc_inputs(prhs);
      break;
    case ApertureKind::Strip:
      ap->strip = strip_inputs(prhs);
      break;
    case ApertureKind::PlateFoc:
      ap->plate_foc = plate_foc_inputs(prhs);
      break;
    case ApertureKind::DiscFoc:
      ap->disc_foc = disc_foc_inputs(prhs);
      break;
    case ApertureKind::BowlIn:
    case ApertureKind::BowlOut:
      ap->bowl = bowl_inputs(prhs);
      break;
    case ApertureKind::TubeIn:
    case ApertureKind::TubeOut:
      ap->tube = tube_inputs(prhs);
      break;
    case ApertureKind::SetPlate:
      ap->set_plate = set_plate_inputs(prhs);
      break;
    case ApertureKind::SetDisc:
      ap->set_disc = set_disc_inputs(prhs);
      break;
    case ApertureKind::SetRings:
      ap->set_rings = set_rings_inputs(prhs);
      break;
    case ApertureKind::SetTubeIn:
      // The concave and the convex array are read by the same function and differ only in the
      // table of texts passed to it.
      ap->set_tube = set_tube_inputs(prhs, set_tube_in_texts);
      break;
    case ApertureKind::SetTubeOut:
      ap->set_tube = set_tube_inputs(prhs, set_tube_out_texts);
      break;
  }
}

// Nothing here destroys the array. Inside a MEX call, MATLAB frees arrays made this way when the
// call ends.
mxArray* row_of(std::initializer_list<double> values) {
  mxArray* a = mxCreateDoubleMatrix(1, values.size(), mxREAL);
  if (!a) raise_error("Out of memory!");
  std::copy(values.begin(), values.end(), mxGetPr(a));
  return a;
}

Aperture read_aperture(const mxArray* a, int position, const mxArray* Ro, const ApertureDrive& drive) {
  const mxArray* args = nullptr;
  const double* step = nullptr;
  Aperture ap;
  // Comes first because it supplies the kind's counts, the args cell and the step on which the
  // layout below depends. cp and dt must also be set before arrival_pieces, which divides by them.
  ap.info = aperture_fields(a, position, &args, &step);
  ap.cp = drive.cp;
  ap.dt = drive.dt;
  // Ro, args before, [dx dy dt 0], 0, [1 cp alpha], args after: the SIR
  // plug-in's own order. An unset cell reads as an empty matrix.
  const int n = 1 + ap.info->before + 3 + ap.info->after;
  // For plate_foc the list has 1 + 1 + 3 + 2 = 7 entries. The size is fixed here and k must reach
  // exactly n, so the two loops and the three rows between them have to agree with the formula.
  std::vector<const mxArray*> list(static_cast<size_t>(n));
  mxArray* empty = nullptr;
  // mxGetCell gives null for a cell that was never assigned. The unset cells share one empty
  // matrix, which is made only when the first of them is met.
  auto arg = [&](int i) -> const mxArray* {
    const mxArray* c = mxGetCell(args, static_cast<size_t>(i));
    if (c) return c;
    if (!empty) empty = mxCreateDoubleMatrix(0, 0, mxREAL);
    return empty;
  };
  int k = 0;
  list[k++] = Ro;
  for (int i = 0; i < ap.info->before; ++i) list[k++] = arg(i);
  list[k++] = row_of({step[0], step[1], drive.dt, 0});
  list[k++] = row_of({0});
  list[k++] = row_of({1, drive.cp, drive.alpha});
  for (int i = 0; i < ap.info->after; ++i) list[k++] = arg(ap.info->before + i);
  const std::string prefix = std::string("aperture (") + ap.info->plugin + "): ";
  {
    // Errors raised inside the reader then begin with, for instance, "aperture (vesk_disc): ",
    // which tells the user which argument's contents were refused. The inner block ends the prefix
    // before the bounds are worked out.
    MessagePrefix scoped(prefix.c_str());
    read_record(&ap, list.data());
  }
  arrival_pieces(&ap);
  return ap;
}

}  // namespace

Aperture aperture_arg(const mxArray* a, int position, const mxArray* Ro, const ApertureDrive& drive) {
  return read_aperture(a, position, Ro, drive);
}

// Runs the full reading for its errors alone and drops the result. The list of points is empty (0
// x 3), and the sample step and sound speed are plain nonzero values, because the bounds divide by
// both.
void check_aperture(const mxArray* a, int position) {
  mxArray* none = mxCreateDoubleMatrix(0, 3, mxREAL);
  read_aperture(a, position, none, ApertureDrive{0.01, 1500, 0});
}

// Writes nt into every record instead of choosing by kind. The kernels are handed only the record
// of the aperture's own kind, so the others have no effect on the result.
void aperture_set_samples(Aperture* ap, int nt) {
  ap->plate.in.s.nt = nt;
  ap->disc.in.s.nt = nt;
  ap->strip.in.s.nt = nt;
  ap->plate_foc.in.s.nt = nt;
  ap->disc_foc.in.s.nt = nt;
  ap->bowl.in.s.nt = nt;
  ap->tube.in.s.nt = nt;
  ap->set_plate.in.s.nt = nt;
  ap->set_disc.in.s.nt = nt;
  ap->set_rings.in.s.nt = nt;
  ap->set_tube.in.s.nt = nt;
}

// Plate and Strip have no surface to build and fall to the default. For the array kinds the
// pointer returned by build_array_surface is kept in the record, so it belongs to the radii and
// elements as they are now; aperture_elements clears it in the copies whose drive it changes.
void aperture_build_surface(Aperture* ap, ApertureSurface* held) {
  switch (ap->info->kind) {
    case ApertureKind::Disc:
      build_disc_surface(&ap->disc, &held->flat);
      break;
    case ApertureKind::PlateFoc:
      build_plate_foc_surface(&ap->plate_foc, &held->flat);
      break;
    case ApertureKind::DiscFoc:
      build_disc_foc_surface(&ap->disc_foc, &held->flat);
      break;
    case ApertureKind::TubeIn:
    case ApertureKind::TubeOut:
      build_tube_surface(&ap->tube, &held->tube);
      break;
    case ApertureKind::BowlIn:
    case ApertureKind::BowlOut:
      build_bowl_surface(&ap->bowl, &held->bowl);
      break;
    case ApertureKind::SetPlate:
      ap->set_plate.surface =
          build_array_surface(ap->set_plate.points, set_plate_geometry(ap->set_plate), &held->array);
      break;
    case ApertureKind::SetDisc:
      ap->set_disc.surface = build_array_surface(ap->set_disc.points, set_disc_geometry(ap->set_disc), &held->array);
      break;
    case ApertureKind::SetRings:
      ap->set_rings.surface =
          build_array_surface(ap->set_rings.points, set_rings_geometry(ap->set_rings), &held->array);
      break;
    case ApertureKind::SetTubeIn:
    case ApertureKind::SetTubeOut: {
      // The record of a tube array does not say which way it curves, so the direction has to be
      // taken from the kind.
      const int curvature = ap->info->kind == ApertureKind::SetTubeIn ? TubeConcave : TubeConvex;
      ap->set_tube.surface =
          build_array_surface(ap->set_tube.points, set_tube_geometry(ap->set_tube, curvature), &held->array);
      break;
    }
    default:
      break;
  }
}

// Hands the point, start time, column and level to the kernel of the aperture's kind and returns
// that kernel's result unchanged.
int aperture_point(const Aperture& ap, double x, double y, double z, double t0, double* column, int level) {
  switch (ap.info->kind) {
    case ApertureKind::Plate:
      return plate_point(ap.plate, x, y, z, t0, column, level);
    case ApertureKind::Disc:
      return disc_point(ap.disc, x, y, z, t0, column, level);
    case ApertureKind::Strip:
      return strip_point(ap.strip, x, y, z, t0, column, level);
    case ApertureKind::PlateFoc:
      return plate_foc_point(ap.plate_foc, x, y, z, t0, column, level);
    case ApertureKind::DiscFoc:
      return disc_foc_point(ap.disc_foc, x, y, z, t0, column, level);
    case ApertureKind::BowlIn:
      return bowl_in_point(ap.bowl, x, y, z, t0, column, level);
    case ApertureKind::BowlOut:
      return bowl_out_point(ap.bowl, x, y, z, t0, column, level);
    case ApertureKind::TubeIn:
      return tube_in_point(ap.tube, x, y, z, t0, column, level);
    case ApertureKind::TubeOut:
      return tube_out_point(ap.tube, x, y, z, t0, column, level);
    case ApertureKind::SetPlate:
      return set_plate_point(ap.set_plate, x, y, z, t0, column, level);
    case ApertureKind::SetDisc:
      return set_disc_point(ap.set_disc, x, y, z, t0, column, level);
    case ApertureKind::SetRings:
      return set_rings_point(ap.set_rings, x, y, z, t0, column, level);
    case ApertureKind::SetTubeIn:
      return set_tube_in_point(ap.set_tube, x, y, z, t0, column, level);
    case ApertureKind::SetTubeOut:
      return set_tube_out_point(ap.set_tube, x, y, z, t0, column, level);
  }
  // Reached only for a kind outside the cases above; the column is then left untouched.
  return 0;
}

// Bounds the arrivals from the nearest and farthest points of each box, without running a kernel.
// A point at (8, 0, 4) and a box with x from -5 to 5, y = z = 0 give distances 5 and sqrt(185) =
// 13.6; at cp = 1500 and no delay that is 3.33 to 9.07 us.
ArrivalSpan aperture_arrivals(const Aperture& ap, double x, double y, double z) {
  const double p[3] = {x, y, z};
  // Without any piece these values stay as they are, and the span has its first arrival after its
  // last.
  double first = INFINITY, last = -INFINITY;
  for (const ArrivalPiece& q : ap.pieces) {
    double near2 = 0, far2 = 0;
    for (int d = 0; d < 3; ++d) {
      const double below = q.lo[d] - p[d], above = p[d] - q.hi[d];
      // The distance to the box along this axis, 0 when the point lies between the two faces. For
      // faces at -5 and 5 and a point at 8, below is -13 and above is 3, so out is 3, while reach
      // is 13.
      const double out = std::max(0.0, std::max(below, above));
      const double reach = std::max(std::fabs(p[d] - q.lo[d]), std::fabs(p[d] - q.hi[d]));
      near2 += out * out;
      far2 += reach * reach;
    }
    // Each piece's lowest delay goes with its nearest distance and its highest with the farthest,
    // so the span holds for whichever element within the box has whichever delay.
    first = std::min(first, std::sqrt(near2) * 1000 / ap.cp + q.tau_lo);
    last = std::max(last, std::sqrt(far2) * 1000 / ap.cp + q.tau_hi);
  }
  return ArrivalSpan{first, last};
}

SampleWindow arrival_window(const ArrivalSpan& span, double dt, double base) {
  // Two spare samples are kept on each side against rounding at the ends. With dt = 0.5, base = 0
  // and a span of 3.2 to 4.1, k0 is 6 - 2 = 4 and the count is 9 - 4 + 3 = 8, so the window covers
  // samples 4 to 11.
  const double k0 = std::floor((span.first - base) / dt) - 2;
  return SampleWindow{k0, std::ceil((span.last - base) / dt) - k0 + 3};
}

namespace {
// Returns a pointer into the aperture itself, so a change through it changes that aperture. The
// annular array gives nullptr as well, since its drive is of another type, and callers must deal
// with it separately.
ArrayDrive* array_drive_of(Aperture* ap) {
  switch (ap->info->kind) {
    case ApertureKind::SetPlate:
      return &ap->set_plate.drive;
    case ApertureKind::SetDisc:
      return &ap->set_disc.drive;
    case ApertureKind::SetTubeIn:
    case ApertureKind::SetTubeOut:
      return &ap->set_tube.drive;
    default:
      return nullptr;
  }
}
}  // namespace

bool aperture_is_array(const Aperture& ap) {
  // The cast only lets the shared lookup be used: the pointer is compared with null and nothing is
  // written through it.
  return ap.info->kind == ApertureKind::SetRings || array_drive_of(const_cast<Aperture*>(&ap)) != nullptr;
}

namespace {
// The annular array's rings alone: ring i as a drive of its own two discs
// (radii 0, inner, outer; the first ring: its one disc), the inner element
// weighing 0, ring i's law's delay D and weight given as user-defined, so
// that it fires trunc(D / dt) + 1 samples late as in the array. Every ring
// keeps the array's arrival bounds.
ApertureElements ring_elements(const Aperture& ap) {
  ApertureElements out;
  const RingDrive& d = ap.set_rings.drive;
  const int Ne = (d.Nr + 1) / 2;
  // Seven numbers per ring: up to three radii, two delays and two weights. The storage gets its
  // full size before the loop because the drives keep pointers into it, which a later growth would
  // leave dangling.
  out.storage.resize(7 * static_cast<size_t>(Ne));
  out.each.reserve(static_cast<size_t>(Ne));
  for (int i = 0; i < Ne; ++i) {
    double* s = &out.storage[7 * static_cast<size_t>(i)];
    const RingLaw law = ring_law(&d, i, ap.cp);
    Aperture one = ap;
    RingDrive& o = one.set_rings.drive;
    if (i == 0) {
      s[0] = d.radii[0];
      o.Nr = 1;
      s[3] = law.D;
      s[5] = law.w;
    } else {
      s[0] = 0.0;
      // Ring i lies between radii 2i - 1 and 2i, so ring 2 uses radii[3] and radii[4]. Three radii
      // with a leading 0 make two elements, the inner disc and the ring itself.
      s[1] = d.radii[2 * i - 1];
      s[2] = d.radii[2 * i];
      o.Nr = 3;
      s[3] = s[4] = law.D;
      s[5] = 0.0;
      s[6] = law.w;
    }
    o.radii = s;
    o.focus = RingFocus::UserDefined;
    o.focus_delays = s + 3;
    o.apod_switch = ApodOn;
    o.apod = ApodMethod::UserDefined;
    o.apod_weights = s + 5;
    o.p = 0.0;
    one.set_rings.surface = nullptr;  // built for the whole array's radii
    out.each.push_back(one);
  }
  return out;
}
}  // namespace

// A kind that is not an array gives an empty result, which callers have to tell from an array of
// one element.
ApertureElements aperture_elements(const Aperture& ap) {
  if (ap.info->kind == ApertureKind::SetRings) return ring_elements(ap);
  ApertureElements out;
  const ArrayDrive* d = array_drive_of(const_cast<Aperture*>(&ap));
  if (!d) return out;
  const int Ne = d->Ne;
  // Five numbers per element: x, y, z, delay and weight. With Ne = 1 the first three already form
  // a complete list of centres stored by column, so the drive can point straight at them.
  out.storage.resize(5 * static_cast<size_t>(Ne));
  // The laws exactly as the array loop applies them (arrays/array_sir.cpp):
  // its td = steering + focusing is this element's delay, given as its own
  // user-defined focusing delay with steering off (0 + td is td).
  const ArrayExtent extent = array_extent(d->centres, d->centres + Ne, Ne);
  const FocusMethod focus = d->focus_delays ? FocusMethod::UserDefined : d->focus;
  // The laws are evaluated here against the whole array's extent. An element left with its
  // original law would be measured against an extent of one centre and could get another delay or
  // weight.
  for (int j = 0; j < Ne; ++j) {
    double* s = &out.storage[5 * static_cast<size_t>(j)];
    const Point3 c = element_centre(d->centres, Ne, j);
    const double a = d->focus_delays ? d->focus_delays[j] : d->F;
    ArrayElement e{c, focusing_delay(focus, a, c.x, c.y, extent, ap.cp),
                   steering_delay(d->steer, d->theta, d->phi, c.x, c.y, extent, ap.cp),
                   apodization_weight(d->apod_switch, d->apod, j, d->apod_weights, c.x, c.y, extent.rmax, d->p)};
    s[0] = c.x;
    s[1] = c.y;
    s[2] = c.z;
    s[3] = element_delay(e);
    s[4] = e.weight;
  }
  out.each.reserve(static_cast<size_t>(Ne));
  for (int j = 0; j < Ne; ++j) {
    const double* s = &out.storage[5 * static_cast<size_t>(j)];
    // Copies the whole record, so the medium, the sampling and the element's shape carry over;
    // only the drive, the bounds and the surface are replaced.
    Aperture one = ap;
    ArrayDrive* o = array_drive_of(&one);
    o->Ne = 1;
    o->centres = s;
    o->focus = FocusMethod::UserDefined;
    o->focus_delays = s + 3;
    o->steer = SteerMethod::Off;
    o->theta = o->phi = 0.0;
    o->apod_switch = ApodOn;
    o->apod = ApodMethod::UserDefined;
    o->apod_weights = s + 4;
    o->p = 0.0;
    // Keeps just this element's box and delay, so its arrival window is no longer than it needs.
    one.pieces.assign(1, ap.pieces[static_cast<size_t>(j)]);
    one.set_disc.surface = nullptr;  // built for the whole array: an element alone walks its own rows
    out.each.push_back(one);
  }
  return out;
}
