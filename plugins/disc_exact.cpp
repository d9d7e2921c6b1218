// disc_exact: SIR of a circular piston in closed form, sampled at instants.
//   H = disc_exact(Ro, R, [dt nt], delay, [v cp])
#include "exact/disc_exact_sir.h"
#include "mex.h"
#include "gateway/args.h"
#include "gateway/exact_plugin.h"

namespace {
void disc_point(const void* geometry, const ExactCall* c, double x, double y, double z, double delay,
                double* column) {
  disc_exact_sir(x, y, z, *static_cast<const double*>(geometry), c->dt, c->nt, delay, c->v, c->cp, column);
}
}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5, "disc_exact requires 5 input arguments!");
  require(nlhs <= 1, "Too many output arguments for disc_exact!");
  ExactCall call;
  call.points = points_arg(prhs[0]);
  const double R = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require_non_negative(R, 2, "R");
  exact_call_inputs(prhs, &call);
  require_finite_product(call.v * call.cp, 5, "v*cp");  // the response is v cp at most
  plhs[0] = run_exact_points(&call, disc_point, &R);
}
