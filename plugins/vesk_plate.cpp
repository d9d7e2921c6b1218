// vesk_plate: SIR of a rectangular piston by discrete representation.
//   [H, err] = vesk_plate(Ro, [a b], [dx dy dt nt], delay, [v cp alpha], level)
#include "mex.h"
#include "gateway/plate_inputs.h"
#include "gateway/sir_gateway.h"
#include "gateway/sir_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5 || nrhs == 6, "vesk_plate requires 5 or 6 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_plate !");
  const PlateInputs in = plate_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {0, nullptr, nullptr, 6, "Argument 6 must be a string",
                                                 "Unknown error level!"});

  sir_call<plate_point>(&handler_messages_two_blank, in, run, nlhs, plhs);
}
