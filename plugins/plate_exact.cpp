// plate_exact: SIR of a rectangular piston in closed form.
//   H = plate_exact(Ro, [a b], [dt nt], delay, [v cp])
#include "exact/plate_exact_sir.h"
#include "mex.h"
#include "gateway/args.h"
#include "gateway/exact_plugin.h"

namespace {
void plate_point(const void* geometry, const ExactCall* c, double x, double y, double z, double delay,
                 double* column) {
  const double* ab = static_cast<const double*>(geometry);
  plate_exact_sir(x, y, z, ab[0], ab[1], c->dt, c->nt, delay, c->v, c->cp, column);
}
}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5, "plate_exact requires 5 input arguments!");
  require(nlhs <= 1, "Too many output arguments for plate_exact!");
  ExactCall call;
  call.points = points_arg(prhs[0]);
  const double* ab = vector_arg(prhs[1], 2, 2, "Argument 2 must be a two element vector!");
  require_non_negative(ab[0], 2, "a");
  require_non_negative(ab[1], 2, "b");
  exact_call_inputs(prhs, &call);
  plhs[0] = run_exact_points(&call, plate_point, ab);
}
