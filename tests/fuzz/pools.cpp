/*
 * Turns random draws into plug-in arguments: a pool names what a position takes, and a value for
 * it is built well formed, then possibly given odd numbers or another class or shape. Arguments
 * depend on earlier ones, so each value has to go through note() before the next is drawn; note()
 * keeps sizes, ranges and the aperture kind in a Context that the builders read. An aperture runs
 * the same loop over its own args, on a copy of the Context. Randomness comes from the caller's
 * generator, so adding or reordering a draw changes what follows for a given seed.
 */
#include "pools.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace fuzz {

using vesk_host::Kind;
using vesk_host::Value;

namespace {

// The options must not be empty, since size() - 1 would wrap to a huge index. The reference points
// into the vector passed in; where that is a braced list it dies with the full expression, so
// callers copy the result at once. Listing an option twice doubles its weight.
template <typename T>
const T& pick(const std::vector<T>& options, Rng& rng) {
  return options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng)];
}

bool chance(double p, Rng& rng) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

double uniform(double lo, double hi, Rng& rng) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

// A row or, as often, a column: both are vectors to the plug-ins.
Value vector_of(std::vector<double> values, Rng& rng) {
  // The size is read before the move, because the order in which call arguments are evaluated is
  // not fixed and the vector may already be empty by then.
  const size_t n = values.size();
  return chance(0.5, rng) ? vesk_host::matrix(1, n, std::move(values)) : vesk_host::matrix(n, 1, std::move(values));
}

Value points(int No, Rng& rng) {
  // Now and then a fourth column, which the plug-ins ignore.
  const size_t cols = chance(0.05, rng) ? 4 : 3;
  // Numbers are stored column by column, so with n rows x starts at index 0, y at n and z at 2 n.
  // With No = 0 the loop does not run and the value has columns but no rows.
  Value p = vesk_host::matrix(static_cast<size_t>(No), cols);
  const size_t n = static_cast<size_t>(No);
  for (size_t i = 0; i < n; ++i) {
    p.re[i] = uniform(-8, 8, rng);
    p.re[i + n] = uniform(-8, 8, rng);
    // Mostly in front of the piston; sometimes in its plane or behind it.
    p.re[i + 2 * n] = chance(0.05, rng) ? 0.0 : chance(0.05, rng) ? -uniform(1, 30, rng) : uniform(1, 60, rng);
  }
  return p;
}

// The large integers sit around the limits of 32-bit types: 2147483647 is the largest signed one,
// 2147483648 and -2147483649 lie one outside either end, and 4294967296 is one past the largest
// unsigned one. The list is built once and handed out by reference. A few entries, such as 0.5 and
// 3.0, are ordinary numbers that can still be wrong for a position.
const std::vector<double>& edge_numbers() {
  static const std::vector<double> numbers = {
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      -0.0,
      0.0,
      -1.0,
      0.5,
      3.0,
      1e-8,
      1e8,
      1e15,
      1e308,
      -1e308,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::min(),         // smallest normal
      std::numeric_limits<double>::denorm_min(),  // 5e-324
      1e-320,
      2147483647.0,
      2147483648.0,   // 2^31
      -2147483649.0,
      4294967296.0,
  };
  return numbers;
}


// rows x cols numbers between -10 and 10.
Value random_matrix(size_t rows, size_t cols, Rng& rng) {
  Value v = vesk_host::matrix(rows, cols);
  for (double& x : v.re) x = uniform(-10, 10, rng);
  return v;
}

// count values between lo and hi, as a row or a column.
Value random_vector(size_t count, double lo, double hi, Rng& rng) {
  // A count of zero still gives a vector with a direction, 1 x 0 or 0 x 1, unlike the 0 x 0 matrix
  // that per_element() returns.
  std::vector<double> values(count);
  for (double& x : values) x = uniform(lo, hi, rng);
  return vector_of(std::move(values), rng);
}

// A text counts as zero numbers, so the range cases in note() do not read re for one.
size_t count_of(const Value& v) { return v.is_text ? 0 : v.re.size(); }

}  // namespace

// Records the value as it was actually drawn, malformed or not, so later arguments follow its real
// shape. The builders therefore have to cope with zero or very large sizes here.
void note(Pool pool, int k, const Value& v, Context* c) {
  const bool numbers = !v.is_text;
  switch (pool) {
    case Pool::Points:
      // Points at a later position leave No as the first argument set it.
      if (k == 0 && numbers) c->No = static_cast<int>(v.rows);
      break;
    case Pool::Scans:
    case Pool::Signal:
      if (numbers) c->No = static_cast<int>(v.cols);
      c->M = v.rows;
      c->N = numbers ? v.cols : 1;
      break;
    case Pool::Pages:
      c->M = v.rows;
      // Pages are stored as a flat matrix with the columns of all pages side by side. An 8 x 3 x 2
      // value has cols = 6, so N = 3 must come from dims; a value without three dimensions counts
      // as one page.
      c->N = v.dims.size() == 3 ? v.dims[1] : v.cols;
      c->P = v.dims.size() == 3 ? v.dims[2] : 1;
      break;
    case Pool::Centres:
      c->elements = static_cast<int>(v.rows);
      break;
    case Pool::Radii:
      c->elements = static_cast<int>(count_of(v));
      break;
    case Pool::Filter:
      // A vector is one filter and its length is K, whichever way it lies; otherwise each column
      // is a filter and K is the row count. A 1 x 3 matrix therefore counts as one filter with K =
      // 3, not as three filters of one sample.
      c->K = v.rows == 1 || v.cols == 1 ? count_of(v) : v.rows;
      break;
    case Pool::PageFilters:
      c->K = v.rows;
      break;
    case Pool::RowRange:
      // Unless there are exactly two numbers the earlier range stays, and block_for() sizes the
      // block from that.
      if (count_of(v) == 2) c->r1 = v.re[0], c->r2 = v.re[1];
      break;
    case Pool::ColumnRange:
      if (count_of(v) == 2) c->c1 = v.re[0], c->c2 = v.re[1];
      break;
    case Pool::BlockTarget:
      c->M = v.rows;
      c->N = v.cols;
      break;
    case Pool::KindText:
      // A new kind restarts its args at the first. A kind that is no text becomes the empty
      // string, for which aperture_pools() has no args.
      c->kind = v.is_text ? v.text : "";
      c->kind_arg = 0;
      break;
    case Pool::KindArg: {
      const std::vector<Pool> pools = aperture_pools(c->kind);
      // The counter moves on even past the last arg, so later positions stay past it too. The
      // recursion is one level deep, as aperture_pools() never lists KindArg itself.
      const size_t at = static_cast<size_t>(c->kind_arg++);
      if (at < pools.size()) note(pools[at], k, v, c);
      break;
    }
    default:
      break;
  }
}

namespace {

// A block for the ranges: mostly their size, sometimes a row more (only
// the first rows are copied) or a column off.
Value block_for(const Context& c, Rng& rng) {
  // Inclusive length of a range after dropping fractions: 2.7 to 5 gives 5 - 2 + 1 = 4. A reversed
  // range, one longer than 64 and one with NaN all give 1; NaN fails both comparisons, so it never
  // reaches the cast to size_t.
  const auto span = [](double lo, double hi) {
    const double n = std::trunc(hi) - std::trunc(lo) + 1;
    return n >= 1 && n <= 64 ? static_cast<size_t>(n) : size_t{1};
  };
  size_t rows = span(c.r1, c.r2), cols = span(c.c1, c.c2);
  if (chance(0.1, rng)) ++rows;
  if (chance(0.05, rng)) ++cols;
  return random_matrix(rows, cols, rng);
}

// An in-place target for the columns and filters drawn before.
Value target_for(const Context& c, Rng& rng) {
  // A full convolution of M samples with K has M + K - 1 rows, so 8 and 5 give 12. The sum is
  // tested first because with both at zero the unsigned subtraction would wrap. The 4096 limit
  // keeps a huge malformed input, such as one of 100000 rows, from making an equally huge target.
  size_t rows = c.M + c.K > 0 && c.M + c.K - 1 <= 4096 ? c.M + c.K - 1 : 1;
  if (chance(0.05, rng)) ++rows;
  return random_matrix(rows, c.N <= 4096 ? c.N : 1, rng);
}

// A wisdom text: empty, not wisdom, or with the right head and nothing
// a planner can use.
Value wisdom_text(Rng& rng) {
  return vesk_host::text(
      pick<std::string>({"", "abc", "(fftw-3.3.10 fftw_wisdom #x0 #x0 #x0 #x0)\n", "(fftw-3.3 fftw_wisdom", "()"}, rng));
}

// Per-element values for "ud" laws: mostly one per element, now and then one
// short.
Value per_element(const Context& c, double lo, double hi, Rng& rng) {
  // The count comes from the centres or radii noted earlier, so those have to be drawn first. A
  // single element that loses one ends up in the empty 0 x 0 case.
  size_t n = c.elements > 0 ? static_cast<size_t>(c.elements) : 0;
  if (n > 0 && chance(0.05, rng)) --n;
  if (n == 0) return vesk_host::matrix(0, 0);
  return random_vector(n, lo, hi, rng);
}

// Two callers pick from this list with the fixed index range 0 to 13, so a name added or removed
// here needs both ranges changed, and a new name needs its args in aperture_pools().
const std::vector<std::string>& aperture_kinds() {
  static const std::vector<std::string> kinds = {
      "plate",   "disc",     "strip",     "plate_foc", "disc_foc",    "bowl_in",     "bowl_out",
      "tube_in", "tube_out", "set_plate", "set_disc",  "set_rings",   "set_tube_in", "set_tube_out"};
  return kinds;
}

// [dx dy], the surface steps of an aperture.
Value step(Rng& rng) {
  return vector_of({pick<double>({0.5, 0.25, 1, 2, 3}, rng), pick<double>({0.5, 0.25, 1, 2, 5}, rng)}, rng);
}

}  // namespace

// The order matters twice: it is the order of the args in the cell, and it puts Centres or Radii
// before Focus and ApodWeights, whose lengths follow the element count those set.
std::vector<Pool> aperture_pools(const std::string& kind) {
  using P = Pool;
  const std::vector<Pool> array_drive = {P::FocusText, P::Focus,       P::SteerText, P::Angles,
                                         P::ApodText,  P::ApodWeights, P::Scalar};
  // An array's args are its element geometry, the centres, then the seven drive settings, nine in
  // all. Rings have their own shorter list, without centres or steering.
  auto array = [&](Pool geometry) {
    std::vector<Pool> pools = {geometry, P::Centres};
    pools.insert(pools.end(), array_drive.begin(), array_drive.end());
    return pools;
  };
  if (kind == "plate" || kind == "bowl_in" || kind == "bowl_out") return {P::Sides};
  if (kind == "disc" || kind == "strip") return {P::Radius};
  if (kind == "tube_in" || kind == "tube_out") return {P::TubeSides};
  if (kind == "plate_foc") return {P::Sides, P::FocusText, P::Scalar};
  if (kind == "disc_foc") return {P::Radius, P::FocusText, P::Scalar};
  if (kind == "set_plate") return array(P::Sides);
  if (kind == "set_disc") return array(P::Radius);
  if (kind == "set_tube_in" || kind == "set_tube_out") return array(P::TubeSides);
  if (kind == "set_rings") return {P::Radii, P::RingFocusText, P::Focus, P::ApodText, P::ApodWeights, P::Scalar};
  // An unknown kind has no args; KindArg then falls back to the generic values at the end of
  // well_formed().
  return {};
}

// Half of the apertures are sound, with each arg from well_formed() and none of the changes below.
// The others may differ in their args, in one change chosen by the switch, and in the separate
// draws after it, so several changes can meet in one value.
Value aperture(const Context& context, Rng& rng) {
  const std::string kind = aperture_kinds()[std::uniform_int_distribution<size_t>(0, 13)(rng)];
  const bool sound = chance(0.5, rng);
  // The args: all well formed, or each now and then drawn as any argument
  // of its pool is (bad numbers, another class or shape).
  Context c = context;
  std::vector<Value> args;
  for (const Pool pool : aperture_pools(kind)) {
    // In an unsound aperture an arg goes to draw() three times in ten, and draw() itself returns a
    // well-formed value 65 times in 100, so about one arg in ten (0.3 x 0.35) is altered here.
    args.push_back(sound || chance(0.7, rng) ? well_formed(pool, c, rng) : draw(pool, c, rng));
    // Noted in the local copy, so the element count reaches the later args of this aperture but
    // not the caller's context. The position given is 1 for all of them; it matters only for
    // Points, which no kind lists.
    note(pool, 1, args.back(), &c);
  }
  Value kind_value = vesk_host::text(kind), steps = step(rng);
  std::vector<std::pair<std::string, Value>> fields;
  bool array_of_two = false, unset_cells = false;
  if (!sound) {
    // Fourteen equal outcomes: the bad step numbers take two of them, and 10 to 13 fall to the
    // default, which leaves just what the args and the later draws bring.
    switch (std::uniform_int_distribution<int>(0, 13)(rng)) {
      case 0:
        kind_value = vesk_host::text(pick<std::string>({"foo", "", "vesk_plate", "Plate", "set_plate ", "disc_mt",
                                                        std::string(300, 'k')}, rng));
        break;
      case 1:
        kind_value = chance(0.5, rng) ? vesk_host::scalar(1) : vesk_host::cell({vesk_host::text(kind)});
        break;
      case 2:  // one short or one long
        if (chance(0.5, rng) && !args.empty()) args.pop_back();
        else args.push_back(vesk_host::scalar(1));
        break;
      case 3:
      case 4:
        steps = with_bad_numbers(steps, rng);
        break;
      case 5:
        steps = malformed(steps, rng);
        break;
      case 6:
        array_of_two = true;
        break;
      case 7:
        // Returns at once with an altered step in place of the aperture, so callers cannot count
        // on getting a struct.
        return malformed(steps, rng);
      case 8:  // the last cells never set
        unset_cells = true;
        break;
      case 9:  // an arg wrapped in a cell of its own
        if (!args.empty()) {
          Value& wrapped = args[std::uniform_int_distribution<size_t>(0, args.size() - 1)(rng)];
          wrapped = vesk_host::cell({wrapped});
        }
        break;
      default:  // the args as drawn
        break;
    }
  }
  Value args_value = vesk_host::cell(args);
  // The new length is at least one below the old, so at least the last cell has no element while
  // rows and cols still count it.
  if (unset_cells && !args_value.elements.empty())  // the cell keeps its size
    args_value.elements.resize(std::uniform_int_distribution<size_t>(0, args_value.elements.size() - 1)(rng));
  // Drops the cell and passes the first arg bare, or an empty matrix if there is none.
  if (!sound && chance(0.08, rng)) args_value = args.empty() ? vesk_host::matrix(0, 0) : args[0];
  fields = {{"kind", kind_value}, {"args", args_value}, {"step", steps}};
  // The offset 0 to 2 relies on exactly the three fields set above, so this has to come before the
  // extra field is added.
  if (!sound && chance(0.1, rng)) fields.erase(fields.begin() + std::uniform_int_distribution<int>(0, 2)(rng));
  if (!sound && chance(0.05, rng)) fields.push_back({"extra", vesk_host::scalar(2)});
  Value ap = vesk_host::structure(std::move(fields));
  if (array_of_two) {
    // The elements are copied first because a vector may not insert a range of itself: growing
    // could move the storage the iterators point into. The second struct repeats all the fields of
    // the first, matching cols = 2.
    const std::vector<Value> one = ap.elements;
    ap.cols = 2;
    ap.elements.insert(ap.elements.end(), one.begin(), one.end());
  }
  return ap;
}

// Reads the context but does not change it: drawing twice without note() in between gives two
// values for the same state, and for KindArg the same arg again. Cases that leave the switch with
// break get a generic value at the end.
Value well_formed(Pool pool, const Context& context, Rng& rng) {
  const int No = context.No;
  switch (pool) {
    case Pool::Points:
      return points(pick<int>({0, 1, 1, 1, 2, 3, 5, 17, 300}, rng), rng);
    case Pool::Sides:
      return vector_of(pick<std::vector<double>>({{10, 10}, {1, 1}, {20, 6}, {0, 5}, {0.3, 0.3}, {4, 12}}, rng), rng);
    case Pool::Radius:
      return vesk_host::scalar(pick<double>({5, 1, 10, 0, 0.4, 3}, rng));
    case Pool::Sampling:
      return vector_of({pick<double>({0.5, 0.25, 1, 2, 3}, rng), pick<double>({0.5, 0.25, 1, 2, 5}, rng),
                        pick<double>({0.05, 0.025, 0.1, 1}, rng), pick<double>({64, 200, 1, 0, 10.9, 1000}, rng)},
                       rng);
    case Pool::TimeSampling:
      return vector_of({pick<double>({0.05, 0.1, 1, 0.01}, rng), pick<double>({100, 600, 1, 0, 2000, 10.9}, rng)},
                       rng);
    case Pool::Delays: {
      // One point takes a single delay, and several points do so too in six draws of ten;
      // otherwise there is one delay per point. With no points the per-point vector would be
      // empty, so a scalar 0 replaces it.
      if (No == 1 || chance(0.6, rng)) return vesk_host::scalar(pick<double>({0, 10, 30, -5, 3.3}, rng));
      std::vector<double> d(static_cast<size_t>(No));
      for (double& t : d) t = uniform(-5, 40, rng);
      return No == 0 ? vesk_host::scalar(0) : vector_of(std::move(d), rng);
    }
    case Pool::Material:
      return vector_of({pick<double>({1, 0.5, -1, 0}, rng), pick<double>({1500, 343, 1540}, rng),
                        pick<double>({0, 0, 0.5, 5}, rng)},
                       rng);
    case Pool::SpeedPair:
      return vector_of({pick<double>({1, 2, 0, -1}, rng), pick<double>({1500, 343, 1540}, rng)}, rng);
    case Pool::Cpus:
      return vesk_host::scalar(pick<double>({1, 2, 3, 4, 2.9}, rng));
    case Pool::Intervals:
      return vesk_host::scalar(pick<double>({2, 10, 33.4, 100}, rng));
    case Pool::Level:
      return vesk_host::text(pick<std::string>({"stop", "warn", "ignore"}, rng));
    case Pool::Centres: {
      // A row of elements along x (or none), now and then a grid or a curve.
      const size_t Ne = pick<size_t>({0, 1, 2, 4, 8, 16}, rng);
      Value e = vesk_host::matrix(Ne, 3);
      const double pitch = pick<double>({0.3, 1, 2.5}, rng);
      const bool grid = chance(0.2, rng), curved = chance(0.2, rng);
      for (size_t i = 0; i < Ne; ++i) {
        // In a row the elements are centred on x = 0: four at pitch 1 lie at -1.5, -0.5, 0.5 and
        // 1.5. In a grid even and odd elements form two columns at plus and minus half a pitch,
        // and each pair moves one pitch on in y.
        e.re[i] = (static_cast<double>(grid ? i % 2 : i) - (grid ? 0.5 : 0.5 * (Ne - 1.0))) * pitch;
        e.re[i + Ne] = grid ? (static_cast<double>(i / 2) - 0.25 * Ne) * pitch : 0.0;
        // Uses the x just stored, so it must come after it: x = 2 gives a height of 0.05 x 4 =
        // 0.2.
        e.re[i + 2 * Ne] = curved ? 0.05 * e.re[i] * e.re[i] : 0.0;
      }
      return e;
    }
    case Pool::Radii: {
      const size_t Nr = pick<size_t>({0, 1, 2, 3, 4, 7}, rng);
      std::vector<double> r(Nr);
      // The radii rise strictly: a ring adds at most 1 to its base while bases are 1.5 apart, so
      // neighbours differ by at least 0.5. The first can be 0.
      for (size_t i = 0; i < Nr; ++i) r[i] = 1.5 * static_cast<double>(i) + pick<double>({0, 0.5, 1}, rng);
      return vector_of(std::move(r), rng);
    }
    case Pool::TubeSides:
      return vector_of(
          pick<std::vector<double>>({{10, 6, 8}, {1, 2, 1}, {20, 6, 4}, {0, 5, 3}, {4, 12, 5}, {10, 17, 8}}, rng), rng);
    case Pool::FocusText:
      return vesk_host::text(pick<std::string>({"off", "x", "y", "xy", "x+y", "ud"}, rng));
    case Pool::RingFocusText:
      return vesk_host::text(pick<std::string>({"off", "on", "ud"}, rng));
    case Pool::Focus:
      // The focusing text drawn before is not consulted, so a per-element vector can meet "x" and
      // a single number can meet "ud".
      if (chance(0.3, rng)) return per_element(context, -1, 3, rng);
      return vesk_host::scalar(pick<double>({20, 30, 5, 0, -10, 1e4}, rng));
    case Pool::SteerText:
      return vesk_host::text(pick<std::string>({"off", "x", "y", "xy"}, rng));
    case Pool::Angles:
      return vector_of({pick<double>({0, 15, -30, 90}, rng), pick<double>({0, 10, -5}, rng)}, rng);
    case Pool::ApodText:
      return vesk_host::text(
          pick<std::string>({"off", "ud", "triangle", "gauss", "raised", "simply", "clamped"}, rng));
    case Pool::ApodWeights:
      return per_element(context, -1, 2, rng);
    case Pool::TaperText:
      return vesk_host::text(pick<std::string>({"off", "triangle", "gauss", "raised", "simply", "clamped"}, rng));
    case Pool::Scalar:
      return vesk_host::scalar(pick<double>({0, 1, 2, 0.5, 7, 64, -3, 12.7}, rng));
    case Pool::LossMaterial:
      return vector_of({pick<double>({1500, 343, 1540}, rng), pick<double>({0, 0.5, 5, 0.05}, rng)}, rng);
    case Pool::ReceiveAperture: {
      Value a = aperture(context, rng);
      // The check is needed because aperture() may return something other than a struct. In a
      // single struct of three fields the new name takes the elements from three to four, and the
      // last one is the value of "each".
      if (a.kind == Kind::Struct && chance(0.4, rng)) {
        a.field_names.push_back("each");
        a.elements.resize(a.field_names.size() * a.rows * a.cols);
        a.elements.back() = chance(0.1, rng) ? vesk_host::text("yes") : vesk_host::scalar(pick<double>({1, 1, 0, 2}, rng));
      }
      return a;
    }
    case Pool::Frequency:
      return vesk_host::scalar(pick<double>({1, 5, 0.5, 0, -1}, rng));
    case Pool::Speed:
      return vesk_host::scalar(pick<double>({1500, 343, 1540}, rng));
    case Pool::TimeStep:
      return vesk_host::scalar(pick<double>({0.05, 0.1, 0.025, 1}, rng));
    case Pool::Scans:
      return random_matrix(pick<size_t>({1, 8, 100, 300}, rng), pick<size_t>({0, 1, 3, 5}, rng), rng);
    case Pool::Positions: {
      // One row per A-scan, from the No that note() took from the columns of the scans; a text
      // there leaves the earlier No in place.
      Value x = random_matrix(static_cast<size_t>(No > 0 ? No : 0), 3, rng);
      for (size_t i = 0; i < x.rows; ++i) x.re[i + 2 * x.rows] = 0;  // on the surface
      return x;
    }
    case Pool::Signal:
      return random_matrix(pick<size_t>({0, 1, 8, 33, 200}, rng), pick<size_t>({0, 1, 3, 4}, rng), rng);
    case Pool::Filter: {
      const size_t K = pick<size_t>({1, 2, 5, 16}, rng);
      // One filter per signal column, so the width is the N of the signal drawn before. Otherwise
      // a single vector serves all columns.
      if (chance(0.3, rng)) return random_matrix(K, context.N, rng);
      return random_vector(K, -2, 2, rng);
    }
    case Pool::Target:
      return target_for(context, rng);
    case Pool::TargetOrWisdom:
      return chance(0.7, rng) ? target_for(context, rng) : wisdom_text(rng);
    case Pool::ModeText:
      return vesk_host::text(pick<std::string>({"=", "+=", "-=", "+= ", "*="}, rng));
    case Pool::Wisdom:
      return wisdom_text(rng);
    case Pool::Pages: {
      const size_t M = pick<size_t>({1, 8, 40}, rng), N = pick<size_t>({1, 3}, rng), P = pick<size_t>({1, 2, 4}, rng);
      // Filled as a flat M x (N P) matrix and then given three dimensions. The two must hold the
      // same number of elements, and cols stays N P.
      Value x = random_matrix(M, N * P, rng);
      x.dims = {M, N, P};
      return x;
    }
    case Pool::PageFilters:
      return random_matrix(pick<size_t>({1, 2, 7}, rng), context.P, rng);
    case Pool::BlockTarget:
      return random_matrix(pick<size_t>({1, 4, 7}, rng), pick<size_t>({1, 4, 6}, rng), rng);
    case Pool::RowRange:
    case Pool::ColumnRange: {
      const double n = static_cast<double>(pool == Pool::RowRange ? context.M : context.N);
      // Both ends are whole and 1-based, with a no larger than b: for n = 8 a draw of 3.6 gives a
      // = 3, and b then falls in 3 to 8. With n = 0 both ends come out as 1.
      const double a = std::floor(uniform(1, n + 1, rng)), b = std::floor(uniform(a, n + 1, rng));
      // The fraction is added after b is drawn, so [3.7 3] can occur; block_for() drops it and
      // still counts one row or column.
      return vector_of({a + (chance(0.1, rng) ? 0.7 : 0), b}, rng);
    }
    case Pool::Block:
      return block_for(context, rng);
    case Pool::Aperture:
      return aperture(context, rng);
    case Pool::KindText:
      return vesk_host::text(chance(0.05, rng) ? pick<std::string>({"foo", "vesk_disc", "plate_mt", "PLATE"}, rng)
                                               : aperture_kinds()[std::uniform_int_distribution<size_t>(0, 13)(rng)]);
    case Pool::Step:
      return step(rng);
    case Pool::KindArg: {
      const std::vector<Pool> pools = aperture_pools(context.kind);
      const size_t at = static_cast<size_t>(context.kind_arg);
      if (at < pools.size()) return well_formed(pools[at], context, rng);
      break;
    }
    case Pool::Velocity: {
      // A few cycles of a tone, or a step; now and then nothing.
      const size_t L = pick<size_t>({0, 1, 2, 5, 40, 40, 200, 1000}, rng);
      // The phase step per sample in radians: 0.2 over 40 samples runs through about 8 radians, a
      // little more than one cycle.
      const double f = pick<double>({0.05, 0.2, 1}, rng);
      std::vector<double> v(L);
      for (size_t k = 0; k < L; ++k) v[k] = chance(0.1, rng) ? 1.0 : std::sin(f * static_cast<double>(k));
      return vector_of(std::move(v), rng);
    }
    case Pool::FieldMaterial:
      return vector_of({pick<double>({1000, 1, 1.2}, rng), pick<double>({1500, 343, 1540}, rng),
                        pick<double>({0, 0, 0.5, 5}, rng)},
                       rng);
    case Pool::Window:
      return vector_of({pick<double>({0, 10, -5, 30, 3.3}, rng), pick<double>({0, 1, 100, 600, 10.9, 2000}, rng)}, rng);
    case Pool::Any:
      break;
  }
  // Reached for Any and for a KindArg past the kind's last arg. About three in ten are texts, the
  // rest small matrices.
  if (chance(0.3, rng)) return vesk_host::text(pick<std::string>({"warn", "x", ""}, rng));
  return random_matrix(pick<size_t>({1, 1, 2, 3}, rng), pick<size_t>({1, 2, 3, 4}, rng), rng);
}

Value with_bad_numbers(Value v, Rng& rng) {
  if (v.is_text) {
    // A text gone wrong: another case, blanks, nothing, far too long.
    return vesk_host::text(pick<std::string>({"Stop", "stop ", "", "WARN", std::string(600, 'w'), "ignor"}, rng));
  }
  // With no numbers there is nothing to replace, and size() - 1 would wrap as an index bound.
  if (v.re.empty()) return v;
  // Two changes can land on the same index, in which case the second one stands. Shape and class
  // stay as they were.
  const int changes = chance(0.7, rng) ? 1 : 2;
  for (int c = 0; c < changes; ++c) {
    const size_t at = std::uniform_int_distribution<size_t>(0, v.re.size() - 1)(rng);
    v.re[at] = pick(edge_numbers(), rng);
  }
  return v;
}

Value malformed(const Value& like, Rng& rng) {
  Value v = like;
  // A text has no numbers to reshape, so a row of three stands in for it before the cases below.
  if (v.is_text) v = vesk_host::row({1, 2, 3});
  switch (std::uniform_int_distribution<int>(0, 17)(rng)) {
    case 0:
      // Only the class tag changes here and in the other tag cases; numbers and shape stay, so a
      // plug-in has just the class to go by.
      v.kind = Kind::Sparse;
      return v;
    case 1:
      v.im.assign(v.re.size(), 1.0);
      return v;
    case 2:
      v.kind = Kind::Int32;
      return v;
    case 3:
      v.kind = Kind::Single;
      return v;
    case 4:
      v.kind = Kind::Logical;
      return v;
    case 5:
      return vesk_host::text(pick<std::string>({"abc", "warn", "1"}, rng));
    case 6:
      return vesk_host::of_kind(Kind::Cell, 1, 1);
    case 7:
      return vesk_host::of_kind(Kind::Struct, 1, 1);
    case 8:
      return vesk_host::of_kind(Kind::FunctionHandle, 1, 1);
    case 9:
      return vesk_host::matrix(0, 0);
    case 10:
      return vesk_host::matrix(0, 3);
    case 11: {  // transposed
      // Element (i, j) moves to (j, i) in column order: in a 2 x 3 matrix the one at row 1, column
      // 0 goes from index 1 to index 3. A scalar comes out unchanged, and a vector just turns the
      // other way.
      Value t = vesk_host::matrix(v.cols, v.rows);
      for (size_t i = 0; i < v.rows; ++i)
        for (size_t j = 0; j < v.cols; ++j) t.re[j + i * v.cols] = v.re[i + j * v.rows];
      return t;
    }
    case 12: {  // one element short
      // The result is a row whatever the shape was, so a 2 x 3 matrix becomes 1 x 5 and loses its
      // shape as well as an element. The longer case below does the same.
      std::vector<double> values = v.re;
      if (!values.empty()) values.pop_back();
      return vesk_host::row(std::move(values));
    }
    case 13: {  // one element long
      std::vector<double> values = v.re;
      values.push_back(1.0);
      return vesk_host::row(std::move(values));
    }
    case 14: {  // three dimensions
      Value cube = vesk_host::matrix(2, 4, std::vector<double>(8, 1.0));
      // Stored flat as 2 x 4, which matches 2 x 2 x 2 because cols is the product of the
      // dimensions after the first.
      cube.dims = {2, 2, 2};
      return cube;
    }
    case 15:
      return vesk_host::scalar(pick(edge_numbers(), rng));
    case 16:
      // Large and nearly empty: a host stores one value for all of it.
      return vesk_host::of_kind(Kind::Sparse, pick<size_t>({100000, 3, 1}, rng), 3);
    default:
      return vesk_host::of_kind(pick<Kind>({Kind::Int32, Kind::Logical, Kind::Single}, rng), 100000, 3);
  }
}

Value draw(Pool pool, const Context& context, Rng& rng) {
  if (pool == Pool::Aperture) return aperture(context, rng);  // its own mix of good and bad
  // One number decides among the three outcomes: 65 in 100 well formed, 23 with bad numbers, 12
  // malformed.
  const double u = uniform(0, 1, rng);
  if (u < 0.65) return well_formed(pool, context, rng);
  if (u < 0.88) return with_bad_numbers(well_formed(pool, context, rng), rng);
  return malformed(well_formed(pool, context, rng), rng);
}

std::string describe(const Value& v) {
  std::ostringstream s;
  // Seventeen significant digits are enough to read a double back exactly, so a reported number
  // can be used to repeat a call.
  s.precision(17);
  if (v.is_text) {
    s << "text '" << (v.text.size() > 20 ? v.text.substr(0, 20) + "..." : v.text) << "'";
    return s.str();
  }
  // Indexed by the numeric value of Kind, so the names must keep the order of that enum and a new
  // kind needs an entry here.
  static const char* kinds[] = {"double", "sparse", "single", "int32", "logical", "cell", "struct", "function handle"};
  s << kinds[static_cast<int>(v.kind)] << (v.im.empty() ? "" : " complex") << " ";
  if (v.dims.size() > 2) {
    for (size_t d = 0; d < v.dims.size(); ++d) s << (d ? "x" : "") << v.dims[d];
  } else {
    s << v.rows << "x" << v.cols;
  }
  // Cells, structs and function handles are described by class and size alone; what they hold is
  // not printed.
  if (v.kind == Kind::Cell || v.kind == Kind::Struct || v.kind == Kind::FunctionHandle) return s.str();
  s << " [";
  for (size_t i = 0; i < v.re.size() && i < 9; ++i) s << (i ? " " : "") << v.re[i];
  if (v.re.size() > 9) s << " ...";
  s << "]";
  return s.str();
}

}  // namespace fuzz
