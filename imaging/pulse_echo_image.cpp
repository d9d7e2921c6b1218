#include "pulse_echo_image.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "depth_envelope.h"
#include "interpolated_sum.h"
#include "runtime/console.h"
#include "runtime/interrupt.h"

namespace {
// Points computed together: their travel times are formed once, and then
// every page is read for all of them while its samples near their depth
// are in the cache (neighbouring points of a depth line read neighbouring
// samples of every A-scan).
const int run_length = 16;

// What a run needs besides the job: the travel times and weights of its
// points, formed once per point and read for every page.
struct RunScratch {
  double* a;   // run_length x nev transmit sample offsets, [e * run_length + p]
  double* wt;  // the transmit weights, same layout; 0: the element is not in the aperture
  int* col;    // run_length x nrx: the columns of the receive elements in the aperture
  double* b;   // their receive travel times over dt
  double* wr;  // their weights
  int n[run_length];  // receive elements in the aperture of each point
};

void free_scratch(RunScratch* s) {
  std::free(s->a);
  std::free(s->wt);
  std::free(s->col);
  std::free(s->b);
  std::free(s->wr);
}

bool make_scratch(const PulseEchoJob* job, RunScratch* s) {
  const size_t ev = static_cast<size_t>(job->nev) * run_length, rx = static_cast<size_t>(job->nrx) * run_length;
  s->a = static_cast<double*>(std::malloc(ev * sizeof(double)));
  s->wt = static_cast<double*>(std::malloc(ev * sizeof(double)));
  s->col = static_cast<int*>(std::malloc(rx * sizeof(int)));
  s->b = static_cast<double*>(std::malloc(rx * sizeof(double)));
  s->wr = static_cast<double*>(std::malloc(rx * sizeof(double)));
  if (s->a && s->wt && s->col && s->b && s->wr) return true;
  free_scratch(s);
  return false;
}

double distance(double dx, double dy, double dz) { return std::sqrt(dx * dx + dy * dy + dz * dz); }

// Where a plane wave at angle theta leaves the array: the first element it
// meets, the smallest x for theta >= 0 and the largest otherwise.
void wave_start(const PulseEchoJob* job, double theta, double* xs, double* zs) {
  const double* x = job->rx;
  const double* z = job->rx + 2 * static_cast<size_t>(job->nrx);
  int at = 0;
  for (int r = 1; r < job->nrx; ++r)
    if (theta >= 0.0 ? x[r] < x[at] : x[r] > x[at]) at = r;
  *xs = x[at];
  *zs = z[at];
}

// The travel times and weights of the L points from first on.
void prepare_run(const PulseEchoJob* job, const ArraySpan* tx_span, const ArraySpan* rx_span, const double* sin_t,
                 const double* cos_t, const double* xs, const double* zs, int first, int L, RunScratch* s) {
  const size_t Ni = static_cast<size_t>(job->Ni), nrx = static_cast<size_t>(job->nrx);
  const size_t nev = static_cast<size_t>(job->nev);
  const double* rx = job->rx;
  const double to_us = 1000.0 / job->cp;
  for (int p = 0; p < L; ++p) {
    const size_t i = static_cast<size_t>(first + p);
    const double x = job->points[i], y = job->points[i + Ni], z = job->points[i + 2 * Ni];
    int n = 0;
    for (size_t r = 0; r < nrx; ++r) {
      const double w = aperture_weight(&job->rule, rx_span, x, z, rx[r]);
      if (w == 0.0) continue;
      const double tau = distance(x - rx[r], y - rx[r + nrx], z - rx[r + 2 * nrx]) * to_us;
      s->col[p * nrx + n] = static_cast<int>(r) * job->nt;
      s->b[p * nrx + n] = tau / job->dt;
      s->wr[p * nrx + n] = w;
      ++n;
    }
    s->n[p] = n;
    for (size_t e = 0; e < nev; ++e) {
      double tau, w = 1.0;
      if (job->transmit == TransmitElements) {
        const double* tx = job->tx;
        w = aperture_weight(&job->rule, tx_span, x, z, tx[e]);
        tau = distance(x - tx[e], y - tx[e + nev], z - tx[e + 2 * nev]) * to_us;
      } else {
        tau = ((x - xs[e]) * sin_t[e] + (z - zs[e]) * cos_t[e]) * to_us;
      }
      s->a[e * run_length + p] = (tau - job->t0) / job->dt;
      s->wt[e * run_length + p] = w;
    }
  }
}
}  // namespace

int pulse_echo_points(const PulseEchoJob* job, int first, int end, int (*after_run)(void* data), void* data) {
  if (end <= first) return 0;
  // No samples, no receive or no transmit: every value is the empty sum 0.
  if (job->nt <= 0 || job->nrx <= 0 || job->nev <= 0) {
    for (int i = first; i < end; ++i) job->image[i] = 0.0;
    return 0;
  }
  const size_t nev = static_cast<size_t>(job->nev), nrx = static_cast<size_t>(job->nrx);
  RunScratch s;
  if (!make_scratch(job, &s)) return -1;
  // Per event: the plane wave's direction and start, or nothing.
  double* wave = nullptr;
  if (job->transmit == TransmitPlaneWaves) {
    wave = static_cast<double*>(std::malloc(4 * nev * sizeof(double)));
    if (!wave) {
      free_scratch(&s);
      return -1;
    }
    const double deg = 3.14159265358979323846 / 180.0;
    for (size_t e = 0; e < nev; ++e) {
      const double theta = job->angles[e] * deg;
      wave[e] = std::sin(theta);
      wave[e + nev] = std::cos(theta);
      wave_start(job, job->angles[e], &wave[e + 2 * nev], &wave[e + 3 * nev]);
    }
  }
  const ArraySpan rx_span = array_span(job->rx, job->nrx);
  const ArraySpan tx_span = job->transmit == TransmitElements ? array_span(job->tx, job->nev) : ArraySpan{0.0, 0.0};
  const size_t page_size = static_cast<size_t>(job->nt) * nrx;
  int result = 0;
  for (int i = first; i < end; i += run_length) {
    const int L = end - i < run_length ? end - i : run_length;
    prepare_run(job, &tx_span, &rx_span, wave, wave ? wave + nev : nullptr, wave ? wave + 2 * nev : nullptr,
                wave ? wave + 3 * nev : nullptr, i, L, &s);
    double sum[run_length] = {0.0};
    for (size_t e = 0; e < nev; ++e) {
      const double* page = job->data + e * page_size;
      for (int p = 0; p < L; ++p) {
        const double w = s.wt[e * run_length + p];
        if (w == 0.0) continue;
        const size_t at = static_cast<size_t>(p) * nrx;
        sum[p] += w * interpolated_sum(page, job->nt, s.col + at, s.b + at, s.wr + at, s.n[p],
                                       s.a[e * run_length + p]);
      }
    }
    for (int p = 0; p < L; ++p) job->image[i + p] = sum[p];
    if (after_run != nullptr && (result = after_run(data)) != 0) break;
  }
  std::free(wave);
  free_scratch(&s);
  return result;
}

namespace {
// Only within a plug-in call (computing set) is a cleared run flag an
// interrupt; the kernel used on its own runs to the end.
bool interrupted() { return computing.load() != 0 && !keep_running(); }

struct ImageShares {
  const PulseEchoJob* job;
  std::atomic<int> no_memory;
};

// After each run: 1 when the call abandons the shares (another share could
// not go on), 2 on an interrupt.
int after_run(void* data) {
  const Share* share = static_cast<const Share*>(data);
  if (share->stop->load() != 0) return 1;
  return interrupted() ? 2 : 0;
}

void image_share(Share* share) {
  ImageShares* shares = static_cast<ImageShares*>(share->job);
  const int result = pulse_echo_points(shares->job, share->first, share->end, after_run, share);
  if (result == -1) {
    shares->no_memory.store(1);
    share->stop->store(1);
  } else if (result == 2) {
    console_print("Thread for observation points %d -> %d bailing out!\n", share->first + 1, share->end);
  }
}
}  // namespace

int pulse_echo_image(const PulseEchoJob* job, int threads, ParallelFailure* failure) {
  *failure = ThreadsOk;
  const int n = threads < job->Ni ? threads : job->Ni;
  ImageShares shares;
  shares.job = job;
  shares.no_memory.store(0);
  std::atomic<int> stop{0};
  *failure = parallel_failure(run_shares(n, job->Ni, image_share, &shares, &stop));
  if (*failure != ThreadsOk) return PulseEchoThreads;
  if (shares.no_memory.load() != 0) return PulseEchoNoMemory;
  if (job->envelope && !interrupted() && depth_envelope(job->image, job->points, job->Ni) != 0)
    return PulseEchoNoMemory;
  return PulseEchoDone;
}
