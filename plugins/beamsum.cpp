// beamsum: delay-and-sum response of a point transducer at the origin.
//   [H, err] = beamsum(Ro, [dt nt], delay, cp, level)
#include "imaging/beamsum_point_response.h"
#include "mex.h"
#include "gateway/args.h"
#include "gateway/sir_gateway.h"
#include "gateway/sir_inputs.h"

namespace {
// The values shared by all observation points of a call; the point, its delay and its output
// column reach beamsum_point as separate arguments.
struct BeamsumInputs {
  double dt;  // us
  int nt;
  double cp;  // m/s
};

// Puts the arguments in the order beamsum_point_response takes and hands its return value back
// unchanged.
int beamsum_point(const BeamsumInputs& in, double x, double y, double z, double delay, double* column, int level) {
  return beamsum_point_response(x, y, z, in.dt, in.nt, delay, in.cp, column, level);
}
}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 4 || nrhs == 5, "beamsum requires 4 or 5 input arguments!");
  require(nlhs <= 2, "Too many output arguments for beamsum!");
  const Points points = points_arg(prhs[0]);
  const TimeSampling s = time_sampling_arg(prhs[1], 2, "Argument 2 must be a vector of length 2!");
  BeamsumInputs in;
  in.dt = s.dt;
  in.nt = s.nt;
  // Needs points.No, so the points are read first. Argument numbers count from 1, prhs from 0:
  // prhs[2] is argument 3.
  const Delays delays =
      delays_arg(prhs[2], points.No, 3,
                 "Argument 3 must be a scalar or a vector with a length equal to the number of observation points!");
  in.cp = scalar_arg(prhs[3], 4, "Argument 4 must be a scalar!");
  require_positive(in.cp, "Argument 4: cp must be positive and finite!");
  // The level is optional: with 4 inputs there is no prhs[4], hence nrhs goes along.
  const ErrorLevel level = error_level_arg(nrhs, prhs, 5, "Argument 5 must be a string", "Unknown error level!");

  // The frame holds pointers to the locals points and delays, which must outlive it.
  const SirFrame frame{&handler_messages_two_blank, &points, in.nt, &delays, SirRun{false, 1, level}, false};
  sir_call<beamsum_point>(frame, in, nlhs, plhs);
}
