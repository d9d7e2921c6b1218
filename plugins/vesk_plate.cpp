// vesk_plate: SIR of a rectangular piston by discrete representation.
//   [H, err] = vesk_plate(Ro, [a b], [dx dy dt nt], delay, [v cp alpha], level)
#include "mex.h"
#include "runtime/args.h"
#include "runtime/sir_gateway.h"
#include "sir/plate_sir.h"
#include "runtime/sir_plugin_inputs.h"

namespace {
struct Plate {
  double a, b;  // sides along x and y (mm)
  DiscreteSampling s;
  Material m;
};

int plate_point(const void* geometry, double x, double y, double z, double delay, double* column, int level) {
  const Plate* p = static_cast<const Plate*>(geometry);
  return plate_sir(x, y, z, p->a, p->b, p->s.dx, p->s.dy, p->s.dt, p->s.nt, delay, p->m.v, p->m.cp, p->m.alpha,
                   column, level);
}
}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5 || nrhs == 6, "vesk_plate requires 5 or 6 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_plate !");

  const Points points = points_arg(prhs[0]);
  const double* ab = vector_arg(prhs[1], 2, 2, "Argument 2 must be a vector of length 2!");
  Plate plate{ab[0], ab[1], {}, {}};
  plate.s = discrete_sampling_arg(prhs[2], 3, "Argument 3 must be a vector of length 4!");
  const Delays delays = delays_arg(prhs[3], points.No, 4,
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
  plate.m = material_arg(prhs[4], 5, "Argument 5 must be a vector of length 3!");
  const int level = error_level_arg(nrhs, prhs, 6, "Argument 6 must be a string", "Unknown error level!");

  SirCall call;
  begin_sir_call(&call, &handler_messages_two_blank, points, plate.s.nt, delays, level, plate_point, &plate);
  const int status = run_points_serial(&call.job);
  end_sir_call(&call, status, 0, nlhs, plhs);
}
