#include "pulse_echo_image.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "add_interpolated.h"
#include "depth_envelope.h"
#include "runtime/console.h"
#include "runtime/interrupt.h"

namespace {
// The points of a block share one pass over the data: for each transmit
// event and receive element in turn, the A-scan (a few kB) is added into
// the sums of every point of the block while it sits in the cache, so the
// data are read from memory once per block rather than once per point.
// Each point's sum still takes its terms in the order of the transmit
// events, then the receive elements, whatever the block or thread count.
const int longest_block = 4096;

// The block length for ne elements on both sides: the travel times and
// weights of a block (4 doubles per element and point) stay below 32 MB.
int block_length(int ne) {
  const long long by_memory = (1LL << 20) / (ne > 0 ? ne : 1);
  return by_memory < 16 ? 16 : by_memory > longest_block ? longest_block : static_cast<int>(by_memory);
}

// The travel times and weights of the points of a block, formed once and
// read for every A-scan; [element * B + point].
struct BlockScratch {
  int B;                   // points per block
  double* a;               // nev x B transmit sample offsets: (tau_e - t0) / dt
  double* wt;              // nev x B transmit weights, or null (all 1)
  double* b;               // nrx x B receive travel times over dt
  double* wr;              // nrx x B receive weights, or null (all 1)
  unsigned char* tx_seen;  // nev: some point of the block has the transmit in its aperture
  unsigned char* rx_seen;  // nrx: the same for the receive elements
  double* acc;             // B sums
};

void free_scratch(BlockScratch* s) {
  std::free(s->a);
  std::free(s->wt);
  std::free(s->b);
  std::free(s->wr);
  std::free(s->tx_seen);
  std::free(s->rx_seen);
  std::free(s->acc);
}

bool make_scratch(const PulseEchoJob* job, bool weighted, BlockScratch* s) {
  *s = BlockScratch{};
  s->B = block_length(job->nev + job->nrx);
  const size_t B = static_cast<size_t>(s->B);
  const size_t ev = static_cast<size_t>(job->nev) * B, rx = static_cast<size_t>(job->nrx) * B;
  s->a = static_cast<double*>(std::malloc(ev * sizeof(double)));
  s->b = static_cast<double*>(std::malloc(rx * sizeof(double)));
  s->tx_seen = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(job->nev)));
  s->rx_seen = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(job->nrx)));
  s->acc = static_cast<double*>(std::malloc(B * sizeof(double)));
  bool ok = s->a && s->b && s->tx_seen && s->rx_seen && s->acc;
  if (weighted) {
    s->wr = static_cast<double*>(std::malloc(rx * sizeof(double)));
    ok = ok && s->wr;
    // Plane waves weight only the receive elements.
    if (job->transmit == TransmitElements) {
      s->wt = static_cast<double*>(std::malloc(ev * sizeof(double)));
      ok = ok && s->wt;
    }
  }
  if (!ok) free_scratch(s);
  return ok;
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

// Per plane wave: sin and cos of its angle and where it starts.
struct Waves {
  const double* sin_t;
  const double* cos_t;
  const double* xs;
  const double* zs;
};

// The travel times and weights of the L points from first on.
void prepare_block(const PulseEchoJob* job, const ArraySpan* tx_span, const ArraySpan* rx_span, const Waves* waves,
                   int first, int L, BlockScratch* s) {
  const size_t Ni = static_cast<size_t>(job->Ni), nrx = static_cast<size_t>(job->nrx);
  const size_t nev = static_cast<size_t>(job->nev), B = static_cast<size_t>(s->B);
  const double* rx = job->rx;
  const double* tx = job->tx;
  const double* px = job->points + first;
  const double* py = px + Ni;
  const double* pz = px + 2 * Ni;
  const double to_us = 1000.0 / job->cp;
  for (size_t r = 0; r < nrx; ++r) {
    double* b = s->b + r * B;
    for (int p = 0; p < L; ++p) b[p] = distance(px[p] - rx[r], py[p] - rx[r + nrx], pz[p] - rx[r + 2 * nrx]) * to_us / job->dt;
    s->rx_seen[r] = 1;
    if (s->wr) {
      double* w = s->wr + r * B;
      bool seen = false;
      for (int p = 0; p < L; ++p) {
        w[p] = aperture_weight(&job->rule, rx_span, px[p], pz[p], rx[r]);
        seen = seen || w[p] != 0.0;
      }
      s->rx_seen[r] = seen;
    }
  }
  for (size_t e = 0; e < nev; ++e) {
    double* a = s->a + e * B;
    if (job->transmit == TransmitElements) {
      for (int p = 0; p < L; ++p)
        a[p] = (distance(px[p] - tx[e], py[p] - tx[e + nev], pz[p] - tx[e + 2 * nev]) * to_us - job->t0) / job->dt;
    } else {
      for (int p = 0; p < L; ++p)
        a[p] = (((px[p] - waves->xs[e]) * waves->sin_t[e] + (pz[p] - waves->zs[e]) * waves->cos_t[e]) * to_us - job->t0) /
               job->dt;
    }
    s->tx_seen[e] = 1;
    if (s->wt) {
      double* w = s->wt + e * B;
      bool seen = false;
      for (int p = 0; p < L; ++p) {
        w[p] = aperture_weight(&job->rule, tx_span, px[p], pz[p], tx[e]);
        seen = seen || w[p] != 0.0;
      }
      s->tx_seen[e] = seen;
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
  const bool weighted = job->rule.fnumber > 0.0 || job->rule.window != WindowNone;
  BlockScratch s;
  if (!make_scratch(job, weighted, &s)) return -1;
  double* wave = nullptr;
  Waves waves{};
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
    waves = Waves{wave, wave + nev, wave + 2 * nev, wave + 3 * nev};
  }
  const ArraySpan rx_span = array_span(job->rx, job->nrx);
  const ArraySpan tx_span = job->transmit == TransmitElements ? array_span(job->tx, job->nev) : ArraySpan{0.0, 0.0};
  const size_t page_size = static_cast<size_t>(job->nt) * nrx, B = static_cast<size_t>(s.B);
  int result = 0;
  for (int i = first; i < end && result == 0; i += s.B) {
    const int L = end - i < s.B ? end - i : s.B;
    prepare_block(job, &tx_span, &rx_span, &waves, i, L, &s);
    for (int p = 0; p < L; ++p) s.acc[p] = 0.0;
    for (size_t e = 0; e < nev && result == 0; ++e) {
      if (s.tx_seen[e]) {
        const double* page = job->data + e * page_size;
        for (size_t r = 0; r < nrx; ++r)
          if (s.rx_seen[r])
            add_interpolated(page + r * static_cast<size_t>(job->nt), job->nt, s.a + e * B, s.b + r * B,
                             s.wt ? s.wt + e * B : nullptr, s.wr ? s.wr + r * B : nullptr, L, s.acc);
      }
      if (after_run != nullptr) result = after_run(data);
    }
    if (result == 0)
      for (int p = 0; p < L; ++p) job->image[i + p] = s.acc[p];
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

// After each step: 1 when the call abandons the shares (another share could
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
