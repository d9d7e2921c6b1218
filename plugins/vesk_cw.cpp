// vesk_cw: the complex pressure amplitude of an aperture driven at f0 with
// unit velocity amplitude (time convention exp(j 2 pi f0 t)):
//   p = j omega rho0 sum over surface elements of w dA exp(-j k r - j omega tau) / (2 pi r)
// times exp(-alpha_Np r) when lossy; a direct sum over the SIR plug-ins'
// own surface elements (the element core's CW pass).
//   P = vesk_cw(Ro, ap, f0, [rho0 cp alpha], cpus)
#include <algorithm>
#include <atomic>
#include <cmath>

#include "arrays/set_rings_sir.h"
#include "gateway/aperture.h"
#include "gateway/args.h"
#include "gateway/field_inputs.h"
#include "gateway/interruptible_shares.h"
#include "mex.h"
#include "runtime/interrupt.h"
#include "sir/element_core.h"

namespace {

struct CwJob {
  const Aperture* ap;
  const Points* points;
  double omega;  // rad/us
  double loss;   // Np/mm
  double* re;    // No
  double* im;    // No
};

// The sum (mm) of the surface elements of one disc of the annular array.
void ring_disc_phasor(const SetRingsInputs& p, double x, double y, double z, double R, ElementPhasor* sum) {
  double none = 0.0;
  sum->re = sum->im = 0.0;
  element_phasor_target(sum);
  ring_disc_sir(x, y, z, R, p.in.s.dx, p.in.s.dy, p.in.s.dt, 0, 0.0, p.in.m.v, p.in.m.cp, 0.0, 1.0, &none, 0,
                Ignore);
  element_phasor_target(nullptr);
}

// The annular array: ring i is its outer disc less its inner one, fired
// with its focusing delay D and weighted with w (the SIR plug-in's law;
// the SIR fires it on the sample grid, trunc(D / dt) + 1 samples late,
// where the CW sum takes D itself).
void rings_phasor(const SetRingsInputs& p, double x, double y, double z, ElementPhasor* out) {
  const RingDrive& d = p.drive;
  const double* r = d.radii;
  ElementPhasor disc = *out;
  double re = 0.0, im = 0.0;
  const int Ne = (d.Nr + 1) / 2;
  for (int i = 0; i < Ne && keep_running(); ++i) {
    const RingLaw law = ring_law(&d, i, p.in.m.cp);
    double ring_re = 0.0, ring_im = 0.0;
    if (!(i == 0 && r[0] == 0)) {
      ring_disc_phasor(p, x, y, z, r[i == 0 ? 0 : 2 * i], &disc);
      ring_re = disc.re;
      ring_im = disc.im;
    }
    if (i > 0) {
      ring_disc_phasor(p, x, y, z, r[2 * i - 1], &disc);
      ring_re -= disc.re;
      ring_im -= disc.im;
    }
    const double c = std::cos(out->omega * law.D), s = -std::sin(out->omega * law.D);
    re += law.w * (ring_re * c - ring_im * s);
    im += law.w * (ring_re * s + ring_im * c);
  }
  out->re = re;
  out->im = im;
}

void cw_share(Share* share) {
  CwJob* job = static_cast<CwJob*>(share->job);
  const int No = job->points->No;
  const double* xyz = job->points->xyz;
  for (int i = share->first; i < share->end; ++i) {
    if (share->stop->load() || !keep_running()) break;
    const double x = xyz[i], y = xyz[i + No], z = xyz[i + 2 * static_cast<size_t>(No)];
    ElementPhasor sum{job->omega, job->loss, 0.0, 0.0};
    if (job->ap->info->kind == ApertureKind::SetRings) {
      rings_phasor(job->ap->set_rings, x, y, z, &sum);
    } else {
      double none = 0.0;  // the sink samples nothing: a column of 0 samples
      element_phasor_target(&sum);
      aperture_point(*job->ap, x, y, z, 0.0, &none, Ignore);
      element_phasor_target(nullptr);
    }
    job->re[i] = sum.re;
    job->im[i] = sum.im;
  }
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs >= 4 && nrhs <= 5, "vesk_cw requires 4 or 5 input arguments!");
  require(nlhs <= 1, "Too many output arguments for vesk_cw!");
  const Points points = points_arg(prhs[0]);
  const double f0 = scalar_arg(prhs[2], 3, "Argument 3 must be a scalar!");
  require_positive(f0, "Argument 3: f0 must be positive and finite!");
  const Medium m = medium_arg(prhs[3], 4);
  // k = omega / cp (rad/mm) must be a number for the phases to be.
  require(std::isfinite(2 * M_PI * f0 * 1000.0 / m.cp), "Argument 4: cp is too small for f0 (the wave number k is not finite)!");
  // The surface is read lossless at a time step of 1 us: the CW sum takes
  // its loss per element and samples nothing (only the ring kinds' SIR
  // reader sees dt, for its shifts, which the CW sum does not use).
  Aperture ap = aperture_arg(prhs[1], 2, prhs[0], ApertureDrive{1.0, m.cp, 0.0});
  const int cpus = nrhs >= 5 ? cpu_count_arg(prhs[4], 5, "Argument 5 must be a scalar!",
                                             "Argument 5 must be larger or equal to 1 (min number of CPUs)!")
                             : 1;
  aperture_set_samples(&ap, 0);
  // The delays (focusing, steering, ring shifts) are r / cp-like too: a cp
  // near 0 makes them infinite, and their phases no number.
  for (const ArrivalPiece& q : ap.pieces)
    require(std::isfinite(2 * M_PI * f0 * q.tau_lo) && std::isfinite(2 * M_PI * f0 * q.tau_hi),
            "Argument 4: cp is too small for the aperture's delays!");

  const int No = points.No;
  // Each phase omega t is brought to [-pi, pi] in double precision: past
  // 1e12 rad (a few hundred thousand cycles in a few us at GHz, or cp near
  // 0) nothing of it is left to resolve.
  for (int i = 0; i < No; ++i) {
    const ArrivalSpan span =
        aperture_arrivals(ap, points.xyz[i], points.xyz[i + No], points.xyz[i + 2 * static_cast<size_t>(No)]);
    const double reach = std::max(std::fabs(span.first), std::fabs(span.last));
    require(2 * M_PI * f0 * reach <= 1e12, "Argument 3: f0 is too large for the travel times (phases beyond 1e12 rad)!");
  }
  ApertureSurface surface;
  aperture_build_surface(&ap, &surface);
  mxArray* P = mxCreateDoubleMatrix(static_cast<size_t>(No), 1, mxCOMPLEX);
  require(P != nullptr, "Out of memory!");
  CwJob job;
  job.ap = &ap;
  job.points = &points;
  job.omega = 2 * M_PI * f0;
  // alpha dB/(cm MHz) at f0: alpha f0 100 / (20 log10(e)) Np/m, per mm.
  job.loss = m.alpha * f0 * 100 / (20 * std::log10(std::exp(1.0))) / 1000;
  job.re = mxGetPr(P);
  job.im = mxGetPi(P);

  if (No > 0) run_interruptible_shares(std::min(cpus, No), No, cw_share, &job);

  // p = j omega rho0 (re + j im) 1e-3 (the sum in mm), omega in rad/s.
  const double scale = 2 * M_PI * f0 * 1e6 * m.rho0 * 1e-3;
  for (int i = 0; i < No; ++i) {
    const double re = job.re[i], im = job.im[i];
    job.re[i] = -scale * im;
    job.im[i] = scale * re;
  }
  plhs[0] = P;
}
