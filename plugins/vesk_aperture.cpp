// vesk_aperture: builds an aperture (a transducer or array as one value) and
// checks it with the readers and messages of its SIR plug-in.
//   ap = vesk_aperture(kind, [dx dy], args...)
#include <string>

#include "gateway/aperture.h"
#include "gateway/args.h"
#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs >= 2 && nrhs <= 11, "vesk_aperture requires 2 to 11 input arguments!");
  require(nlhs <= 1, "Too many output arguments for vesk_aperture!");
  const std::string text = text_arg(prhs[0], "Argument 1 must be a string!");
  const ApertureKindInfo* info = aperture_kind(text);
  require(info != nullptr, ("Unknown aperture kind " + text.substr(0, 40) + "!").c_str());
  const int count = info->before + info->after;
  require(nrhs - 2 == count,
          (std::string("Kind ") + info->text + " takes " + std::to_string(count) + " argument(s) after the step!").c_str());
  vector_arg(prhs[1], 2, 2, "Argument 2 must be a vector of length 2 ([dx dy])!");

  const char* names[] = {"kind", "args", "step"};
  mxArray* ap = mxCreateStructMatrix(1, 1, 3, names);
  mxArray* args = mxCreateCellMatrix(1, static_cast<size_t>(count));
  require(ap && args, "Out of memory!");
  for (int i = 0; i < count; ++i) mxSetCell(args, static_cast<size_t>(i), mxDuplicateArray(prhs[2 + i]));
  mxSetField(ap, 0, "kind", mxCreateString(info->text));
  mxSetField(ap, 0, "args", args);
  mxSetField(ap, 0, "step", mxDuplicateArray(prhs[1]));
  check_aperture(ap, 0);
  plhs[0] = ap;
}
