// The delay-and-sum kernels: the unit sample of beamsum_point_response with
// its rounding and reports; beamsum_set_point against a plainly written
// loop over the laws, its centroid with ties to even, the reports of
// element samples and centroids under each level, and the case without a
// centroid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arrays/array_laws.h"
#include "imaging/beamsum_point_response.h"
#include "imaging/beamsum_set_point.h"
#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "unit/test_host.h"

namespace {

// cp = 1000 m/s and dt = 1 us: a distance of r mm is sample r.
const double cp = 1000, dt = 1;

// What one kernel call leaves behind. The tests compare all three parts, since a wrong report or
// status can come with a right column.
struct Response {
  std::vector<double> column;
  int status;
  std::string console;
};

Response beamsum(double x, double y, double z, int nt, double delay, int level) {
  Response o{std::vector<double>(static_cast<size_t>(nt), 7.0), 0, ""};  // garbage: the kernel clears it
  // The first take_console throws away text left from earlier work, so the second one returns the
  // reports of this call alone.
  take_console();
  o.status = beamsum_point_response(x, y, z, dt, nt, delay, cp, o.column.data(), level);
  o.console = take_console();
  return o;
}

// The expected column: zeros with a single 1 at n, or zeros throughout when n is negative. A
// non-negative n must be below nt, as the index is not checked.
std::vector<double> unit_at(int nt, int n) {
  std::vector<double> c(static_cast<size_t>(nt), 0.0);
  if (n >= 0) c[static_cast<size_t>(n)] = 1.0;
  return c;
}

TEST(BeamsumPointResponse, OneUnitSampleAtTheTravelTime) {
  struct Case {
    const char* what;
    double x, y, z, delay;
    int n;  // -1: none
  };
  const Case cases[] = {
      {"origin, delay 0", 0, 0, 0, 0, 0},
      {"3-4-12 point: r = 13", 3, 4, 12, 0, 13},
      {"delay moves the window", 0, 0, 13, 4, 9},
      {"12.5 rounds to 12 (even)", 0, 0, 12.5, 0, 12},
      {"13.5 rounds to 14 (even)", 0, 0, 13.5, 0, 14},
      {"a hair past the half", 0, 0, 12.500000001, 0, 13},
      {"last sample", 0, 0, 19, 0, 19},
  };
  // With dt = 1 the expected sample is r - delay rounded: the point at 13 mm with delay 4 gives 9.
  // The comparison is exact, so a stray value anywhere else in the column fails too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Response o = beamsum(c.x, c.y, c.z, 20, c.delay, Stop);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.column, unit_at(20, c.n));
    EXPECT_EQ(o.console, "");
  }
}

// The offset counts from the nearest edge of the window 0..19. Past the end it is n - nt + 1, so n
// = 24 gives 24 - 20 + 1 = 5; before the start it is n itself. An offset of 0 therefore cannot
// come from a sample outside the window.
TEST(BeamsumPointResponse, OutsideTheWindowIsReportedUnderEachLevel) {
  struct Case {
    const char* what;
    double z, delay;
    int level;
    std::string console;
  };
  const Case cases[] = {
      {"n = nt: offset 1", 20, 0, Warn, "Delay out of bounds (offset = 1 samples)\n"},
      {"n = nt + 4: offset 5", 24, 0, Warn, "Delay out of bounds (offset = 5 samples)\n"},
      {"n = -1: offset -1", 0, 1, Warn, "Delay out of bounds (offset = -1 samples)\n"},
      {"stop prints too", 20, 0, Stop, "Delay out of bounds (offset = 1 samples)\n"},
      {"parallel stop prints too", 20, 0, ParallelStop, "Delay out of bounds (offset = 1 samples)\n"},
      {"ignore prints nothing", 20, 0, Ignore, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Response o = beamsum(0, 0, c.z, 20, c.delay, c.level);
    EXPECT_EQ(o.status, c.level);
    // No unit sample is written, yet the column must be zeros and not the 7.0 it was filled with:
    // the kernel clears it even when the point falls outside.
    EXPECT_EQ(o.column, unit_at(20, -1));
    EXPECT_EQ(o.console, c.console);
  }
}

// The array drive of a case: laws by name, the rest by value.
BeamsumDrive drive(const char* focus, double F, const char* steer, double theta, double phi, const char* apod, double p,
                   const double* focus_delays = nullptr, const double* weights = nullptr) {
  // Value initialisation sets the fields to zero or null before the texts are parsed. An unknown
  // law name fails the test here but does not end it.
  BeamsumDrive d{};
  EXPECT_TRUE(focus_method_from_text(focus, &d.focus));
  EXPECT_TRUE(steer_method_from_text(steer, &d.steer));
  EXPECT_TRUE(apodization_from_text(apod, &d.apod_switch, &d.apod_method));
  d.F = F;
  // The drive keeps the pointers and not the numbers, so the arrays for delays and weights must
  // outlive each call that uses the drive.
  d.focus_delays = focus_delays;
  d.theta = theta;
  d.phi = phi;
  d.apod = weights;
  d.p = p;
  return d;
}

// Ne x 3 centres from rows.
std::vector<double> centres(const std::vector<Point3>& rows) {
  // The coordinates are stored by column: all x, then all y, then all z. Elements (0, 0, 10) and
  // (0, 0, 20) become 0 0 0 0 10 20. No rows give an empty vector.
  const size_t n = rows.size();
  std::vector<double> c(3 * n);
  for (size_t i = 0; i < n; ++i) {
    c[i] = rows[i].x;
    c[i + n] = rows[i].y;
    c[i + 2 * n] = rows[i].z;
  }
  return c;
}

Response array(const Point3& p, const std::vector<double>& E, int nt, double delay, const BeamsumDrive& d, int level) {
  Response o{std::vector<double>(static_cast<size_t>(nt), 7.0), 0, ""};
  take_console();
  // The element count comes from the size of E, three numbers to an element, so E has to be laid
  // out as centres builds it.
  o.status = beamsum_set_point(p.x, p.y, p.z, dt, nt, delay, cp, static_cast<int>(E.size() / 3), E.data(), &d,
                               o.column.data(), level);
  o.console = take_console();
  return o;
}

TEST(BeamsumSetPoint, OneElementAtTheOriginIsBeamsum) {
  const std::vector<double> E = centres({{0, 0, 0}});
  // F, the angles and the apodization parameter are nonzero on purpose: with each law off they
  // must not change the result, which has to equal that of the kernel without an array.
  const BeamsumDrive off = drive("off", 30, "off", 10, 10, "off", 0.5);
  for (const Point3& p : std::vector<Point3>{{0, 0, 0}, {3, 4, 12}, {0, 0, 12.5}, {-5, 2, 9.25}}) {
    SCOPED_TRACE(p.z);
    EXPECT_EQ(array(p, E, 20, 0.5, off, Stop).column, beamsum(p.x, p.y, p.z, 20, 0.5, Stop).column);
  }
}

TEST(BeamsumSetPoint, CentroidRoundsHalvesToEven) {
  // Elements on the z axis at 10 and 13 mm below a point at z = 0 (and 10
  // and 11): samples 10 and 13 (11) with weight 1 each.
  struct Case {
    const char* what;
    double z1, z2;
    int centroid;
  };
  // The two ties round in opposite directions, 11.5 up and 10.5 down. Rounding halves up would
  // give 11 for the second, and truncation would give 11 for the first.
  const Case cases[] = {{"10 and 13: 11.5 gives 12", 10, 13, 12},
                        {"10 and 11: 10.5 gives 10", 10, 11, 10},
                        {"10 and 12: 11", 10, 12, 11}};
  const BeamsumDrive off = drive("off", 0, "off", 0, 0, "off", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Response o = array({0, 0, 0}, centres({{0, 0, c.z1}, {0, 0, c.z2}}), 30, 0, off, Stop);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.column, unit_at(30, c.centroid));
  }
}

TEST(BeamsumSetPoint, WeightsPullTheCentroidTowardTheHeavierElements) {
  // Samples 10 and 20; weights 3 and 1 give (30 + 20) / 4 = 12.5, to 12.
  const std::vector<double> E = centres({{0, 0, 10}, {0, 0, 20}});
  const double w[] = {3, 1};
  EXPECT_EQ(array({0, 0, 0}, E, 30, 0, drive("off", 0, "off", 0, 0, "ud", 0, nullptr, w), Stop).column,
            unit_at(30, 12));
  // The same elements without weights give (10 + 20) / 2 = 15, so the shift to 12 above comes from
  // the weights.
  EXPECT_EQ(array({0, 0, 0}, E, 30, 0, drive("off", 0, "off", 0, 0, "off", 0), Stop).column, unit_at(30, 15));
}

// The sums of the kernel written out with the laws, for a driven array.
int reference_centroid(const Point3& p, const std::vector<double>& E, int nt, double delay, const BeamsumDrive& d) {
  const int Ne = static_cast<int>(E.size() / 3);
  // The extent is taken over the whole array before the loop, because the laws for one element
  // depend on it. The y column starts Ne numbers after the x column.
  const ArrayExtent e = array_extent(E.data(), E.data() + Ne, Ne);
  std::vector<double> s(static_cast<size_t>(nt), 0.0);
  for (int j = 0; j < Ne; ++j) {
    const Point3 c = element_centre(E.data(), Ne, j);
    // A user-defined focus takes the element's own delay, and the other methods share the one
    // focal value F.
    const double f =
        focusing_delay(d.focus, d.focus == FocusMethod::UserDefined ? d.focus_delays[j] : d.F, c.x, c.y, e, cp);
    const double st = steering_delay(d.steer, d.theta, d.phi, c.x, c.y, e, cp);
    const double w = apodization_weight(d.apod_switch, d.apod_method, j, d.apod, c.x, c.y, e.rmax, d.p);
    // 1000 * mm / (m/s) is a time in microseconds, so 13 mm at 1000 m/s is 13. Keep the grouping
    // of the sum: floating-point addition depends on it, and a value close to a half could round
    // to the other sample.
    const double n = std::nearbyint(((1000.0 * point_distance(p, c)) / cp - delay + (st + f)) / dt);
    // The range is tested while n is still a double, before the cast to an index. Elements that
    // share a sample add their weights there.
    if (n >= 0 && n < nt) s[static_cast<size_t>(n)] += w;
  }
  // S is the total weight and T the weighted sum of sample numbers, so T / S is the centroid. The
  // weights inside the window must not sum to zero, or the quotient has no integer value.
  double S = 0, T = 0;
  for (int k = 0; k < nt; ++k) {
    S += s[static_cast<size_t>(k)];
    T += k * s[static_cast<size_t>(k)];
  }
  return static_cast<int>(std::nearbyint(T / S));
}

TEST(BeamsumSetPoint, DrivenArrayMatchesTheLawsWrittenOut) {
  // A 2-D array of 5 x 3 elements, 1.5 mm apart, every law in turn.
  std::vector<Point3> rows;
  // x runs from -3 to 3 and y from -1.5 to 1.5, centred on the origin, with y changing fastest.
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 3; ++k) rows.push_back({-3 + 1.5 * i, -1.5 + 1.5 * k, 0});
  const std::vector<double> E = centres(rows);
  std::vector<double> delays(rows.size()), weights(rows.size());
  for (size_t j = 0; j < rows.size(); ++j) {
    // The delays repeat after four elements, 0, 0.37, 0.74, 1.11, and so shift against the rows of
    // three. The weights repeat after three and thus depend on y alone: 1, 1.25, 1.5.
    delays[j] = 0.37 * static_cast<double>(j % 4);
    weights[j] = 1.0 + 0.25 * static_cast<double>(j % 3);
  }
  // Two drives point into delays and weights, so neither vector may be resized while the drives
  // are in use.
  const std::vector<BeamsumDrive> drives = {drive("x", 40, "x", 20, 0, "triangle", 0),
                                            drive("y", 40, "y", 0, -15, "gauss", 1.5),
                                            drive("xy", 25, "xy", 10, 12, "raised", 0.4),
                                            drive("x+y", 25, "off", 0, 0, "simply", 0),
                                            drive("ud", 0, "x", -30, 0, "clamped", 0, delays.data()),
                                            drive("off", 0, "off", 0, 0, "ud", 0, nullptr, weights.data())};
  int k = 0;
  for (const BeamsumDrive& d : drives) {
    for (const Point3& p : std::vector<Point3>{{0, 0, 40}, {5, -2, 31}, {-7, 4, 55.3}}) {
      SCOPED_TRACE("drive " + std::to_string(k) + ", z = " + std::to_string(p.z));
      const Response o = array(p, E, 120, 3, d, Warn);
      // Under Warn a status of 0 also shows that no element fell outside the window, so the sums
      // of the reference leave nothing out.
      EXPECT_EQ(o.status, 0);
      EXPECT_EQ(o.column, unit_at(120, reference_centroid(p, E, 120, 3, d)));
    }
    ++k;
  }
}

TEST(BeamsumSetPoint, ElementSamplesOutsideTheWindowAreLeftOut) {
  const BeamsumDrive off = drive("off", 0, "off", 0, 0, "off", 0);
  struct Case {
    const char* what;
    std::vector<Point3> elements;
    int level;
    int status;
    std::string console;
    int centroid;  // -1: the column stays zero
  };
  // The element at z = 28 lands on sample 28 - 3 = 25, which is 25 - 20 + 1 = 6 past the window's
  // last sample.
  const std::string past6 = "Delay out of bounds (offset = 6 samples)\n";
  const std::string none = "Centroid out of bounds (offset = 0 samples)\n";
  const Case cases[] = {
      {"warn: the other element sets the centroid", {{0, 0, 5}, {0, 0, 28}}, Warn, Warn, past6, 5},
      {"ignore: silently", {{0, 0, 5}, {0, 0, 28}}, Ignore, Ignore, "", 5},
      {"before the window", {{0, 0, 1}, {0, 0, 11}}, Warn, Warn, "Delay out of bounds (offset = -2 samples)\n", 11},
      // Stop abandons the point at the first report: no centroid line.
      {"stop at the first element", {{0, 0, 28}, {0, 0, 5}}, Stop, Stop, past6, -1},
      {"every sample outside: no centroid", {{0, 0, 28}}, Warn, Warn, past6 + none, -1},
      {"no elements: no centroid", {}, Warn, Warn, none, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // delay 3: element z at sample z - 3.
    const Response o = array({0, 0, 0}, centres(c.elements), 20, 3, off, c.level);
    // Under Warn the status stays Warn even when the remaining elements yield a centroid and the
    // column is filled.
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.console, c.console);
    // The cases give the centroid as a z, so the delay comes off here: z = 5 is expected at sample
    // 2.
    EXPECT_EQ(o.column, unit_at(20, c.centroid < 0 ? -1 : c.centroid - 3));
  }
}

TEST(BeamsumSetPoint, CentroidsOutsideTheWindowAndNoCentroid) {
  // User-defined weights that move the centroid out of the window (samples
  // 15 and 10 of 20), or cancel.
  struct Case {
    const char* what;
    double w[2];
    int level;
    std::string console;
  };
  // The centroid is (15 a + 10 b) / (a + b). Weights 2, -1 give 20 / 1 = 20; weights -2, 1 give
  // -20 / -1 = 20, so a negative total is still divided; weights -1, 1.25 give -2.5 / 0.25 = -10.
  const Case cases[] = {
      {"2, -1: centroid 20 = nt, offset 1", {2, -1}, Warn, "Centroid out of bounds (offset = 1 samples)\n"},
      {"-1, 2: centroid 5, inside", {-1, 2}, Warn, ""},
      {"-2, 1: centroid 20 again", {-2, 1}, Warn, "Centroid out of bounds (offset = 1 samples)\n"},
      {"-1, 1.5: centroid 0, inside", {-1, 1.5}, Warn, ""},
      {"-1, 1.25: centroid -10, offset -10", {-1, 1.25}, Warn, "Centroid out of bounds (offset = -10 samples)\n"},
      {"1, -1 cancel: no centroid, offset 0", {1, -1}, Warn, "Centroid out of bounds (offset = 0 samples)\n"},
      {"stop", {2, -1}, Stop, "Centroid out of bounds (offset = 1 samples)\n"},
      {"ignore", {1, -1}, Ignore, ""},
  };
  const std::vector<double> E = centres({{0, 0, 15}, {0, 0, 10}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Response o = array({0, 0, 0}, E, 20, 0, drive("off", 0, "off", 0, 0, "ud", 0, nullptr, c.w), c.level);
    const double T = 15 * c.w[0] + 10 * c.w[1], S = c.w[0] + c.w[1];
    // An empty console means an inside centroid except under Ignore, where silence tells nothing.
    const bool inside = c.console.empty() && c.level != Ignore;
    EXPECT_EQ(o.status, inside ? 0 : c.level);
    EXPECT_EQ(o.console, c.console);
    // T / S is evaluated just for the inside cases, where it is exactly 5 or 0. The cast loses
    // nothing, and the cancelling weights are never divided.
    EXPECT_EQ(o.column, unit_at(20, inside ? static_cast<int>(T / S) : -1));
  }
}

TEST(BeamsumSetPoint, AHugeArrayStopsWithinThePointOnAnInterrupt) {
  // 70000 elements all past the window, under warn: one report each, and a
  // centroid report at the end; during a call whose run flag is cleared the
  // point ends after element 65535, before the centroid.
  const std::vector<double> E = centres(std::vector<Point3>(70000, Point3{0, 0, 50}));
  const BeamsumDrive off = drive("off", 0, "off", 0, 0, "off", 0);
  // Both kinds of report contain this phrase, so the count covers element and centroid lines
  // alike.
  auto reports = [](const std::string& console) {
    size_t n = 0;
    for (size_t at = console.find("out of bounds"); at != std::string::npos; at = console.find("out of bounds", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(reports(array({0, 0, 0}, E, 20, 0, off, Warn).console), 70001u);  // outside a call: the whole point
  // These two flags imitate a running call that has been interrupted. They are shared state, so
  // computing goes back to 0 right after the kernel returns; left at 1, it could cut later long
  // points short.
  computing.store(1);
  run_flag.store(0);
  const Response o = array({0, 0, 0}, E, 20, 0, off, Warn);
  computing.store(0);
  // The interrupt brings no status of its own here: the point returns the Warn that its reports
  // had already earned.
  EXPECT_EQ(o.status, Warn);
  EXPECT_EQ(reports(o.console), 65535u);
}

}  // namespace
