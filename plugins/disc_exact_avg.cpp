// disc_exact_avg: SIR of a circular piston in closed form, averaged over
// each sampling interval.
//   H = disc_exact_avg(Ro, R, [dt nt], delay, [v cp], N)
#include <cmath>

#include "exact/disc_exact_avg_sir.h"
#include "mex.h"
#include "gateway/args.h"
#include "gateway/exact_plugin.h"

namespace {
struct DiscAverage {
  double R;  // radius (mm)
  int N;     // trapezoids per edge integral
};

void disc_average_point(const void* geometry, const ExactCall* c, double x, double y, double z, double delay,
                        double* column) {
  const DiscAverage* d = static_cast<const DiscAverage*>(geometry);
  disc_exact_avg_sir(x, y, z, d->R, c->dt, c->nt, delay, c->v, c->cp, d->N, column);
}
}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 6, "disc_exact_avg requires 6 input arguments!");
  require(nlhs <= 1, "Too many output arguments for disc_exact_avg!");
  ExactCall call;
  call.points = points_arg(prhs[0]);
  DiscAverage disc;
  disc.R = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require_non_negative(disc.R, 2, "R");
  exact_call_inputs(prhs, &call);
  require_finite_product(call.v * call.cp, 5, "v*cp");  // the response is v cp at most
  // A sample is the integral over its interval, at most v cp dt, over dt.
  require_finite_product(call.v * call.cp * (call.dt / 1e6), 5, "v*cp*dt");
  const double intervals = std::trunc(scalar_arg(prhs[5], 6, "Argument 6 must be a scalar!"));
  require(intervals >= 2.0, "Number of intervals (argument 6) must be larger than one !");  // a NaN fails too
  require(intervals <= 2147483647.0, "Argument 6: the number of intervals must be at most 2147483647!");
  disc.N = static_cast<int>(intervals);
  plhs[0] = run_exact_points(&call, disc_average_point, &disc);
}
