// vesk_echo: the pulse-echo signal of point scatterers,
//   s = sum over scatterers of amp rho0 / (2 cp^2) (D^3 v * h_tx * h_rx),
// one column for rx as a whole, or one per element of an array rx (rx.each).
//   [S, t0] = vesk_echo(Rs, amp, tx, rx, v, dt, [rho0 cp alpha], cpus, window)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "attenuation/lossy_column.h"
#include "fields/echo_column.h"
#include "gateway/aperture.h"
#include "gateway/args.h"
#include "gateway/field_inputs.h"
#include "gateway/interruptible_shares.h"
#include "mex.h"
#include "runtime/interrupt.h"

namespace {

// Automatic windows longer than this many samples are refused (as in
// vesk_pressure): a scatterer far away would otherwise ask for memory no
// machine has, and for lossy transforms of that length that no Ctrl-C cuts
// short. Real windows span the apertures' arrivals, a few 10^4 samples; a
// fixed window is the way to longer signals (its SIR windows stay bounded
// by the same rule, since they follow the arrivals too).
const double max_window_samples = 1e7;

// Scatterers per block. The blocks, not the threads, fix the order of the
// sums: each block is summed on its own, scatterer by scatterer, and the
// blocks are added into S in block order, so S is the same, bit for bit,
// for every thread count. 32 scatterers of a 64-element array take about
// a millisecond: the in-order adds stay a small part of it.
const int block_size = 32;

// What a scatterer's windows are: its tx window starts at base + ktx dt,
// its rx window of column c at krx[c] dt (us).
struct EchoJob {
  const Aperture* tx;
  const Aperture* const* rx;  // Nc apertures, one per column
  int Nc;
  const Points* points;
  const double* amp;          // 1 or Ns amplitudes
  bool one_amp;
  const double* d3;           // L third steps of v
  int L;
  double scale;               // rho0 / (2 cp^2) / dt (dt in s)
  double base;                // start of the tx grid (us): the window's t_start, or 0
  double dt;                  // us
  const int* ktx;             // Ns
  const int* krx;             // Ns x Nc, scatterer-major
  int nh_tx, nh_rx;           // samples per SIR column
  long K0;                    // S's first sample on the grid base + k dt
  long nt;                    // rows of S
  const long* block_lo;       // first sample of S each block reaches
  const long* block_hi;       // one past its last
  long span;                  // largest block_hi - block_lo
  int blocks;
  double* S;                  // nt x Nc
  std::atomic<int> next_block{0};
  std::atomic<int> no_scratch{0};
  // The hand-over of finished blocks: a block whose turn has not come is
  // parked with its buffer, and whoever finishes the block before it adds
  // it too, so that no thread waits for another's block; a thread waits
  // only when both of its buffers are parked.
  std::mutex lock;
  std::condition_variable returned;  // a buffer went back to its owner
  int added = 0;                     // blocks added into S so far
  std::vector<double*> parked;       // per block: its partial, until added
  std::vector<int> owner;            // per block: the share whose buffer holds it
  std::vector<std::vector<double*>> free_buffers;  // per share
};

// The partial sum of one block into partial (Nc columns of its span);
// false when the call ends early.
bool block_sum(EchoJob* job, int b, double* partial, double* htx, double* hrx, double* q, std::atomic<int>* stop) {
  const int Ns = job->points->No;
  const double* xyz = job->points->xyz;
  const long lo = job->block_lo[b], hi = job->block_hi[b], width = hi - lo;
  std::fill(partial, partial + width * job->Nc, 0.0);
  const int first = b * block_size, end = std::min(Ns, first + block_size);
  for (int i = first; i < end; ++i) {
    if (stop->load() || !keep_running()) return false;
    const double x = xyz[i], y = xyz[i + Ns], z = xyz[i + 2 * static_cast<size_t>(Ns)];
    const double amp = job->amp[job->one_amp ? 0 : i];
    // What falls outside a window is dropped without a report.
    aperture_point(*job->tx, x, y, z, job->base + job->ktx[i] * job->dt, htx, Ignore);
    int a = 0;
    const int ntx = nonzero_span(htx, job->nh_tx, &a);
    if (ntx == 0 || amp == 0.0) continue;
    const int nq = job->L + ntx - 1;
    scaled_convolution(job->d3, job->L, htx + a, ntx, amp * job->scale, q);
    const long q_start = static_cast<long>(job->ktx[i]) + a - job->K0;  // on S's axis
    for (int c = 0; c < job->Nc; ++c) {
      const int krx = job->krx[static_cast<size_t>(i) * job->Nc + c];
      aperture_point(*job->rx[c], x, y, z, krx * job->dt, hrx, Ignore);
      int a2 = 0;
      const int nrx = nonzero_span(hrx, job->nh_rx, &a2);
      if (nrx == 0) continue;
      add_convolution(q, nq, hrx + a2, nrx, q_start + krx + a2, lo, hi, partial + c * width);
    }
  }
  return true;
}

// Adds partial (block b's) into S.
void add_partial(EchoJob* job, int b, const double* partial) {
  const long lo = job->block_lo[b], width = job->block_hi[b] - lo;
  for (int c = 0; c < job->Nc; ++c) {
    double* s = job->S + static_cast<size_t>(c) * job->nt + lo;
    const double* p = partial + c * width;
    for (long n = 0; n < width; ++n) s[n] += p[n];
  }
}

// Parks block b of share k, then adds every block whose turn has come and
// gives their buffers back.
void hand_over(EchoJob* job, int k, int b, double* partial) {
  std::lock_guard<std::mutex> guard(job->lock);
  job->parked[static_cast<size_t>(b)] = partial;
  job->owner[static_cast<size_t>(b)] = k;
  bool gave = false;
  while (job->added < job->blocks && job->parked[static_cast<size_t>(job->added)]) {
    const size_t a = static_cast<size_t>(job->added);
    add_partial(job, job->added, job->parked[a]);
    job->free_buffers[static_cast<size_t>(job->owner[a])].push_back(job->parked[a]);
    job->parked[a] = nullptr;
    ++job->added;
    gave = true;
  }
  if (gave) job->returned.notify_all();
}

// A free buffer of share k; nullptr when the call ends first.
double* take_buffer(EchoJob* job, int k, std::atomic<int>* stop) {
  std::unique_lock<std::mutex> guard(job->lock);
  std::vector<double*>& mine = job->free_buffers[static_cast<size_t>(k)];
  while (mine.empty()) {
    if (stop->load() || !keep_running()) return nullptr;
    job->returned.wait_for(guard, std::chrono::milliseconds(5));
  }
  double* p = mine.back();
  mine.pop_back();
  return p;
}

void echo_share(Share* share) {
  EchoJob* job = static_cast<EchoJob*>(share->job);
  const int k = share->index;
  double* htx = static_cast<double*>(std::malloc(static_cast<size_t>(std::max(job->nh_tx, 1)) * sizeof(double)));
  double* hrx = static_cast<double*>(std::malloc(static_cast<size_t>(std::max(job->nh_rx, 1)) * sizeof(double)));
  double* q = static_cast<double*>(
      std::malloc((static_cast<size_t>(job->L) + std::max(job->nh_tx, 1)) * sizeof(double)));
  if (!htx || !hrx || !q) {
    job->no_scratch.store(1);
    share->stop->store(1);
  } else {
    for (;;) {
      double* partial = take_buffer(job, k, share->stop);
      if (!partial) break;
      const int b = job->next_block.fetch_add(1);
      if (b >= job->blocks || !block_sum(job, b, partial, htx, hrx, q, share->stop)) {
        std::lock_guard<std::mutex> guard(job->lock);
        job->free_buffers[static_cast<size_t>(k)].push_back(partial);
        break;
      }
      hand_over(job, k, b, partial);
    }
  }
  std::free(htx);
  std::free(hrx);
  std::free(q);
  if (lossy_scratch_hooks.thread_done) lossy_scratch_hooks.thread_done();
}

// rx.each: false when the field is absent; true or false (logical, or a
// double 0 or 1) when present.
bool each_arg(const mxArray* rx) {
  if (!mxIsStruct(rx) || mxGetNumberOfElements(rx) != 1) return false;  // the aperture reader refuses it
  const mxArray* e = mxGetField(rx, 0, "each");
  if (!e) return false;
  require((mxIsLogical(e) || is_double_matrix(e)) && mxGetM(e) == 1 && mxGetN(e) == 1,
          "Argument 4: rx.each must be true or false!");
  const double value = mxGetScalar(e);
  require(value == 0.0 || value == 1.0, "Argument 4: rx.each must be true or false!");
  return value == 1.0;
}

// The partial-sum buffers of a call, released with it on every path.
struct PartialBuffers {
  std::vector<double*> each;
  ~PartialBuffers() {
    for (double* p : each) std::free(p);
  }
};

// count buffers of n doubles; false when the memory is not there.
bool make_partial_buffers(size_t n, int count, PartialBuffers* out) {
  for (int k = 0; k < count; ++k) {
    double* p = static_cast<double*>(std::malloc(n * sizeof(double)));
    if (!p) return false;
    out->each.push_back(p);
  }
  return true;
}

// A window from an arrival span, refused when it cannot be held.
SampleWindow checked_window(const Aperture& ap, double x, double y, double z, double dt, double base) {
  const SampleWindow w = arrival_window(aperture_arrivals(ap, x, y, z), dt, base);
  require(std::isfinite(w.k0) && std::isfinite(w.n) && w.n <= max_window_samples && std::fabs(w.k0) <= 1e9,
          "The automatic window of a scatterer is too long (give a window [t_start nt])!");
  // Its start and end times must be numbers too (a dt near the top of the range overflows them).
  require(std::isfinite(base + (w.k0 - w.n) * dt) && std::isfinite(base + 2 * (w.k0 + w.n) * dt),
          "Argument 6: dt is too large for the windows of the scatterers!");
  return w;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs >= 7 && nrhs <= 9, "vesk_echo requires 7 to 9 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_echo!");
  const Points points = points_arg(prhs[0]);
  const int Ns = points.No;
  const mxArray* amp_a = prhs[1];
  require_double(amp_a, 2);
  const size_t n_amp = mxGetM(amp_a) * mxGetN(amp_a);
  require(n_amp == 1 || ((mxGetM(amp_a) <= 1 || mxGetN(amp_a) <= 1) && n_amp == static_cast<size_t>(Ns)),
          "Argument 2 must be a scalar or a vector with a length equal to the number of scatterers!");
  const double* amp = mxGetPr(amp_a);
  for (size_t k = 0; k < n_amp; ++k) require(std::isfinite(amp[k]), "Argument 2: amp must be finite!");
  const Velocity v = velocity_arg(prhs[4], 5);
  const int L = v.L;
  const double dt = scalar_arg(prhs[5], 6, "Argument 6 must be a scalar!");
  require_positive(dt, "Argument 6: dt must be positive and finite!");
  const Medium m = medium_arg(prhs[6], 7);
  const ApertureDrive drive{dt, m.cp, m.alpha};
  Aperture tx = aperture_arg(prhs[2], 3, prhs[0], drive);
  Aperture rx = aperture_arg(prhs[3], 4, prhs[0], drive);
  const bool each = each_arg(prhs[3]);
  require(!each || aperture_is_array(rx),
          "Argument 4: rx.each needs an array aperture (set_plate, set_disc, set_rings, set_tube_in or set_tube_out)!");
  const int cpus = nrhs >= 8 ? cpu_count_arg(prhs[7], 8, "Argument 8 must be a scalar!",
                                             "Argument 8 must be larger or equal to 1 (min number of CPUs)!")
                             : 1;
  const FixedWindow window = window_arg(nrhs, prhs, 9);

  // The receive columns: rx whole, or each element alone.
  ApertureElements elements;
  std::vector<Aperture*> rx_columns;
  if (each) {
    elements = aperture_elements(rx);
    for (Aperture& e : elements.each) rx_columns.push_back(&e);
  } else {
    rx_columns.push_back(&rx);
  }
  const int Nc = static_cast<int>(rx_columns.size());
  require(static_cast<double>(Ns) * Nc <= 2147483647.0, "Too many scatterers times receive columns!");

  // The windows: tx on the grid base + k dt, rx on k dt; a scatterer's
  // signal in column c starts at base + (ktx + krx) dt and holds
  // L + ntx + nrx - 2 samples.
  const double base = window.fixed ? window.t_start : 0.0;
  const int Lc = std::max(L, 1);
  std::vector<int> ktx(static_cast<size_t>(Ns)), krx(static_cast<size_t>(Ns) * Nc);
  std::vector<double> first(static_cast<size_t>(Ns)), last(static_cast<size_t>(Ns));  // on the grid, per scatterer
  int nh_tx = 0, nh_rx = 0;
  for (int i = 0; i < Ns; ++i) {
    const double x = points.xyz[i], y = points.xyz[i + Ns], z = points.xyz[i + 2 * static_cast<size_t>(Ns)];
    const SampleWindow wt = checked_window(tx, x, y, z, dt, base);
    ktx[static_cast<size_t>(i)] = static_cast<int>(wt.k0);
    nh_tx = std::max(nh_tx, static_cast<int>(wt.n));
    double lo = INFINITY, hi = -INFINITY;
    for (int c = 0; c < Nc; ++c) {
      const SampleWindow wr = checked_window(*rx_columns[static_cast<size_t>(c)], x, y, z, dt, 0.0);
      krx[static_cast<size_t>(i) * Nc + c] = static_cast<int>(wr.k0);
      nh_rx = std::max(nh_rx, static_cast<int>(wr.n));
      lo = std::min(lo, wt.k0 + wr.k0);
      hi = std::max(hi, wt.k0 + wr.k0 + Lc + wt.n + wr.n - 2);
    }
    first[static_cast<size_t>(i)] = lo;
    last[static_cast<size_t>(i)] = hi;
  }
  long K0 = 0, nt = 0;
  if (window.fixed) {
    nt = window.nt;
  } else if (Ns > 0) {
    const double lo = *std::min_element(first.begin(), first.end());
    const double hi = *std::max_element(last.begin(), last.end());
    require(hi - lo <= max_window_samples,
            "The automatic window of the scatterers is too long (give a window [t_start nt])!");
    K0 = static_cast<long>(lo);
    nt = static_cast<long>(hi - lo);
  }
  require(static_cast<double>(nt) * Nc * sizeof(double) < 9.0e18 && nt <= 2147483647L,
          "The output is too large!");

  // The blocks' spans on S's axis, clipped to the window.
  const int blocks = (Ns + block_size - 1) / block_size;
  std::vector<long> block_lo(static_cast<size_t>(blocks)), block_hi(static_cast<size_t>(blocks));
  long span = 0;
  for (int b = 0; b < blocks; ++b) {
    const int i0 = b * block_size, i1 = std::min(Ns, i0 + block_size);
    double lo = INFINITY, hi = -INFINITY;
    for (int i = i0; i < i1; ++i) {
      lo = std::min(lo, first[static_cast<size_t>(i)]);
      hi = std::max(hi, last[static_cast<size_t>(i)]);
    }
    const long l = std::max(0L, std::min(nt, static_cast<long>(lo) - K0));
    const long h = std::max(l, std::min(nt, static_cast<long>(hi) - K0));
    block_lo[static_cast<size_t>(b)] = l;
    block_hi[static_cast<size_t>(b)] = h;
    span = std::max(span, h - l);
  }

  aperture_set_samples(&tx, nh_tx);
  for (Aperture* a : rx_columns) aperture_set_samples(a, nh_rx);
  ApertureSurface tx_surface;
  aperture_build_surface(&tx, &tx_surface);
  std::vector<ApertureSurface> rx_surfaces(rx_columns.size());
  for (size_t c = 0; c < rx_columns.size(); ++c) aperture_build_surface(rx_columns[c], &rx_surfaces[c]);
  std::vector<double> d3(static_cast<size_t>(Lc), 0.0), scratch(static_cast<size_t>(Lc));
  if (L > 0) third_steps(v.v, L, scratch.data(), d3.data());

  mxArray* S = zero_matrix(static_cast<int>(nt), Nc);
  EchoJob job;
  job.tx = &tx;
  job.rx = rx_columns.data();
  job.Nc = Nc;
  job.points = &points;
  job.amp = amp;
  job.one_amp = n_amp == 1;
  job.d3 = d3.data();
  job.L = Lc;
  job.scale = m.rho0 / (2 * m.cp * m.cp) / (dt * 1e-6);
  job.base = base;
  job.dt = dt;
  job.ktx = ktx.data();
  job.krx = krx.data();
  job.nh_tx = nh_tx;
  job.nh_rx = nh_rx;
  job.K0 = K0;
  job.nt = nt;
  job.block_lo = block_lo.data();
  job.block_hi = block_hi.data();
  job.span = span;
  job.blocks = blocks;
  job.S = mxGetPr(S);

  // Two partial-sum buffers per thread, made here so that a failure is a
  // message before any thread exists.
  const int threads = std::max(1, std::min(cpus, blocks));
  const size_t partial_n = static_cast<size_t>(std::max(span, 1L)) * Nc;
  PartialBuffers buffers;
  const bool computes = nt > 0 && blocks > 0;
  if (computes) {
    require(static_cast<double>(partial_n) * 2 * threads * sizeof(double) < 4.0e18,
            "Not enough memory for the partial sums!");
    job.parked.assign(static_cast<size_t>(blocks), nullptr);
    job.owner.assign(static_cast<size_t>(blocks), 0);
    job.free_buffers.resize(static_cast<size_t>(threads));
    require(make_partial_buffers(partial_n, 2 * threads, &buffers), "Not enough memory for the partial sums!");
    for (int t = 0; t < 2 * threads; ++t)
      job.free_buffers[static_cast<size_t>(t / 2)].push_back(buffers.each[static_cast<size_t>(t)]);
  }
  if (computes) {
    lossy_scratch_hooks.clear_failure();
    run_interruptible_shares(threads, threads, echo_share, &job);
  }
  require(job.no_scratch.load() == 0, "Not enough memory for the partial sums!");
  if (computes && lossy_scratch_hooks.failed()) raise_error(lossy_scratch_hooks.failed_message);

  plhs[0] = S;
  if (nlhs == 2) {
    mxArray* t = zero_matrix(1, 1);
    *mxGetPr(t) = base + K0 * dt;
    plhs[1] = t;
  }
}
