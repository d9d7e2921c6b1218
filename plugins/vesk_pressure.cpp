// vesk_pressure: the pressure of a baffled aperture whose surface moves with
// normal velocity v(t): p = rho0 (D v * h) at each observation point.
//   [P, t0] = vesk_pressure(Ro, ap, v, dt, [rho0 cp alpha], cpus, window)
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "attenuation/lossy_column.h"
#include "fields/pressure_column.h"
#include "gateway/aperture.h"
#include "gateway/args.h"
#include "gateway/field_inputs.h"
#include "gateway/interruptible_shares.h"
#include "mex.h"
#include "runtime/interrupt.h"

namespace {

// Automatic windows longer than this many samples are refused: a point far
// from a wide aperture, or a tiny dt, would otherwise ask for memory no
// machine has, and for lossy transforms of that length that no Ctrl-C can
// cut short (a lossy column of 5e7 samples of an awkward length: seconds
// after the signal). Real windows span the aperture's arrivals, a few 10^4
// samples; a fixed window is the way to longer columns.
const double max_window_samples = 1e7;

struct PressureJob {
  const Aperture* ap;
  const Points* points;
  const double* dv;           // L velocity steps (m/s)
  int L;
  double rho0;                // kg/m^3
  const double* t0;           // start of each column (us)
  const int* np;              // samples of each column that hold the response
  int nh;                     // samples of h per point
  int offset;                 // h starts offset samples before p
  int nt;                     // rows of P
  double* P;                  // nt x No
  std::atomic<int> no_scratch{0};
};

void pressure_share(Share* share) {
  PressureJob* job = static_cast<PressureJob*>(share->job);
  const int No = job->points->No;
  const double* xyz = job->points->xyz;
  double* h = static_cast<double*>(std::malloc(static_cast<size_t>(std::max(job->nh, 1)) * sizeof(double)));
  if (!h) {
    job->no_scratch.store(1);
    share->stop->store(1);
  } else {
    for (int i = share->first; i < share->end; ++i) {
      if (share->stop->load() || !keep_running()) break;
      // What falls outside the window is dropped without a report.
      aperture_point(*job->ap, xyz[i], xyz[i + No], xyz[i + 2 * static_cast<size_t>(No)],
                     job->t0[i] - job->offset * job->ap->dt, h, Ignore);
      pressure_column(job->dv, job->L, h, job->nh, job->offset, job->rho0,
                      job->P + static_cast<size_t>(i) * static_cast<size_t>(job->nt), job->np[i]);
    }
    std::free(h);
  }
  if (lossy_scratch_hooks.thread_done) lossy_scratch_hooks.thread_done();
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs >= 5 && nrhs <= 7, "vesk_pressure requires 5 to 7 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_pressure!");
  const Points points = points_arg(prhs[0]);
  for (size_t k = 0; k < 3 * static_cast<size_t>(points.No); ++k)
    require(std::isfinite(points.xyz[k]), "Argument 1: the observation points must be finite!");
  const Velocity v = velocity_arg(prhs[2], 3);
  const int L = v.L;
  const double dt = scalar_arg(prhs[3], 4, "Argument 4 must be a scalar!");
  require_positive(dt, "Argument 4: dt must be positive and finite!");
  const Medium m = medium_arg(prhs[4], 5);
  Aperture ap = aperture_arg(prhs[1], 2, prhs[0], ApertureDrive{dt, m.cp, m.alpha});
  const int cpus = nrhs >= 6 ? cpu_count_arg(prhs[5], 6, "Argument 6 must be a scalar!",
                                             "Argument 6 must be larger or equal to 1 (min number of CPUs)!")
                             : 1;
  const FixedWindow window = window_arg(nrhs, prhs, 7);

  // The windows: every column from t_start, or each from the first sample
  // that any surface element can reach (two samples to spare on each side of
  // the rounding) to the last sample of the response.
  const int No = points.No;
  const int Lc = std::max(L, 1);
  std::vector<double> t0(static_cast<size_t>(No));
  std::vector<int> np(static_cast<size_t>(No));
  int nh = 0, nt = 0, offset = 0;
  if (window.fixed) {
    require(static_cast<double>(window.nt) + Lc - 1 <= 2147483647.0, "Argument 7: nt is too large!");
    nt = window.nt;
    offset = Lc - 1;
    nh = nt == 0 ? 0 : nt + offset;
    std::fill(t0.begin(), t0.end(), window.t_start);
    std::fill(np.begin(), np.end(), nt);
  } else {
    for (int i = 0; i < No; ++i) {
      const ArrivalSpan span = aperture_arrivals(ap, points.xyz[i], points.xyz[i + No],
                                                 points.xyz[i + 2 * static_cast<size_t>(No)]);
      const SampleWindow w = arrival_window(span, dt, 0.0);
      require(std::isfinite(w.k0) && std::isfinite(w.n) && w.n <= max_window_samples,
              "vesk_pressure: the automatic window of a point is too long (give a window [t_start nt])!");
      require(std::isfinite(w.k0 * dt), "Argument 4: dt is too large!");
      t0[static_cast<size_t>(i)] = w.k0 * dt;
      const int n = static_cast<int>(w.n);
      nh = std::max(nh, n);
      np[static_cast<size_t>(i)] = n + Lc - 1;
      nt = std::max(nt, n + Lc - 1);
    }
  }
  require(static_cast<double>(nt) * No * sizeof(double) < 9.0e18, "vesk_pressure: the output is too large!");
  aperture_set_samples(&ap, nh);
  ApertureSurface surface;
  aperture_build_surface(&ap, &surface);
  std::vector<double> dv(static_cast<size_t>(Lc), 0.0);
  if (L > 0) velocity_steps(v.v, L, dv.data());

  mxArray* P = zero_matrix(nt, No);
  PressureJob job;
  job.ap = &ap;
  job.points = &points;
  job.dv = dv.data();
  job.L = Lc;
  job.rho0 = m.rho0;
  job.t0 = t0.data();
  job.np = np.data();
  job.nh = nh;
  job.offset = offset;
  job.nt = nt;
  job.P = mxGetPr(P);

  if (nt > 0 && No > 0) {
    lossy_scratch_hooks.clear_failure();
    run_interruptible_shares(std::min(cpus, No), No, pressure_share, &job);
  }
  require(job.no_scratch.load() == 0, "vesk_pressure: not enough memory for the SIR columns!");
  if (nt > 0 && No > 0 && lossy_scratch_hooks.failed()) raise_error(lossy_scratch_hooks.failed_message);

  plhs[0] = P;
  if (nlhs == 2) {
    mxArray* t = zero_matrix(1, No);
    std::copy(t0.begin(), t0.end(), mxGetPr(t));
    plhs[1] = t;
  }
}
