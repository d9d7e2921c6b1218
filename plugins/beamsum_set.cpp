// beamsum_set: delay-and-sum response of an array of point elements with
// focusing, beam steering and apodization, as one unit sample at its
// centroid.
//   [H, err] = beamsum_set(Ro, centres, [dt nt], delay, cp, focus_method, focus,
//                          steer_method, [theta phi], apod_method, apod, p, level)
#include <string>

#include "gateway/array_inputs.h"
#include "arrays/array_laws.h"
#include "imaging/beamsum_set_point.h"
#include "mex.h"
#include "gateway/args.h"
#include "runtime/console.h"
#include "gateway/sir_gateway.h"
#include "gateway/sir_inputs.h"

namespace {
// The values shared by all observation points of a call: sampling, sound speed, the element
// centres and, in drive, the focusing, steering and apodization settings.
struct BeamsumSetInputs {
  double dt;  // us
  int nt;
  double cp;  // m/s
  int Ne;
  const double* centres;  // Ne x 3 (mm)
  BeamsumDrive drive;
};

// Hands the drive on by address, so every call reads the one record in the inputs, which is const
// here.
int beamsum_set_kernel(const BeamsumSetInputs& in, double x, double y, double z, double delay, double* column,
                       int level) {
  return beamsum_set_point(x, y, z, in.dt, in.nt, delay, in.cp, in.Ne, in.centres, &in.drive, column, level);
}
}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 12 || nrhs == 13, "beamsum_set requires 12 or 13 input arguments!");
  require(nlhs <= 2, "Too many output arguments for beamsum_set !");
  const Points points = points_arg(prhs[0]);
  BeamsumSetInputs in;
  const DoubleMatrix centres = columns_arg(prhs[1], 3, 2, "Argument 2 must a (number of array elements) x 3 matrix!");
  in.centres = centres.values;
  // The number of rows sets Ne, which the lengths of the focusing delays and the apodization
  // vector are checked against below, so the centres have to be read before those.
  in.Ne = centres.rows;
  require_finite_centres(in.centres, in.Ne, 2);
  const TimeSampling s = time_sampling_arg(prhs[2], 3, "Argument 3 must be a vector of length 2!");
  in.dt = s.dt;
  in.nt = s.nt;
  const Delays delays =
      delays_arg(prhs[3], points.No, 4,
                 "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
  in.cp = scalar_arg(prhs[4], 5, "Argument 5 must be a scalar!");
  require_positive(in.cp, "Argument 5: cp must be positive and finite!");

  // Focusing: "ud" takes one delay per element; every other text takes the
  // depth, and only then is a text that names no method refused.
  BeamsumDrive& d = in.drive;
  const std::string focus = text_arg(prhs[5], "Argument 6 must be a string");
  // The result is kept rather than required at once, because argument 7 is read before an unknown
  // text is refused.
  const bool focus_known = focus_method_from_text(focus.c_str(), &d.focus);
  // Both fields get a value before the branch: F stays 0 for user delays, and focus_delays stays
  // null for a focal depth.
  d.F = 0.0;
  d.focus_delays = nullptr;
  if (focus_known && d.focus == FocusMethod::UserDefined) {
    d.focus_delays = user_delays_arg(prhs[6], static_cast<size_t>(in.Ne), 7,
                                     "The time delay vector (argument 7) for user defined ('ud') focusing\n",
                                     "delays must have the same length as the number of array elements.!");
  } else {
    d.F = scalar_arg(prhs[6], 7, "Argument 7 to must be a scalar!");
    // Has to come before the next line, which consults d.focus and so needs a text that named a
    // method.
    require(focus_known, "Unknown focusing method!");
    // The depth must be a scalar for every method on this branch, but it has to be finite only
    // when the method reads it.
    require_finite_if_read(focus_reads_depth(d.focus), d.F, 7, "F");
  }

  const std::string steer = text_arg(prhs[7], "Argument 8 must be a string");
  require(steer_method_from_text(steer.c_str(), &d.steer), "Unknown beamsteering method!");
  // Both angles must be given whatever the steering method; the two checks below then look only at
  // the ones it reads.
  const double* angles = vector_arg(prhs[8], 2, 9, "Argument 9 must be a vector of length 2!");
  d.theta = angles[0];
  d.phi = angles[1];
  require_finite_if_read(steering_reads_theta(d.steer), d.theta, 9, "theta");
  require_finite_if_read(steering_reads_phi(d.steer), d.phi, 9, "phi");

  const std::string apod = text_arg(prhs[9], "Argument 10 must be a string");
  // One text sets both the switch and the method, so the tests below take the two together.
  require(apodization_from_text(apod.c_str(), &d.apod_switch, &d.apod_method), "Unknown apodization method!");
  d.apod = nullptr;
  // Argument 11 must be present for the input count, but its content is looked at only for
  // user-defined apodization that is switched on; otherwise apod stays null.
  if (d.apod_switch == ApodOn && d.apod_method == ApodMethod::UserDefined)
    d.apod = elements_arg(
        prhs[10], in.Ne, 11,
        "The length of argument 11 (apodization vector) must be the same as the number of array elements!");
  d.p = scalar_arg(prhs[11], 12, "Argument 12 must be a scalar");
  require_finite_if_read(apodization_reads_p(d.apod_switch, d.apod_method), d.p, 12, "p");
  // With 12 inputs there is no prhs[12], so nrhs is passed to tell whether a level was given.
  const ErrorLevel level = error_level_arg(nrhs, prhs, 13, "Argument 13 must be a string", "Unknown error level!");

  const SirFrame frame{&handler_messages_two_blank, &points, in.nt, &delays, SirRun{false, 1, level}, false};
  sir_call<beamsum_set_kernel>(frame, in, nlhs, plhs);
}
