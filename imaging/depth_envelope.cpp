#include "depth_envelope.h"

#include <cmath>
#include <cstddef>

#include "runtime/fftw_gate.h"
#include "runtime/interrupt.h"

namespace {
// The transforms of one line length, with their arrays; made again only
// when the length changes (lines of a grid all have the same).
struct LinePlans {
  int n = 0;
  double* line = nullptr;
  fftw_complex* bins = nullptr;
  double* hilbert = nullptr;
  fftw_plan forward = nullptr;
  fftw_plan backward = nullptr;
};

void release(LinePlans* p) {
  destroy_plan(p->forward);
  destroy_plan(p->backward);
  fftw_free(p->line);
  fftw_free(p->bins);
  fftw_free(p->hilbert);
  *p = LinePlans{};
}

bool plans_for(int n, LinePlans* p) {
  if (p->n == n) return true;
  release(p);
  p->line = static_cast<double*>(fftw_malloc(sizeof(double) * static_cast<size_t>(n)));
  p->bins = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * static_cast<size_t>(n / 2 + 1)));
  p->hilbert = static_cast<double*>(fftw_malloc(sizeof(double) * static_cast<size_t>(n)));
  if (p->line && p->bins && p->hilbert) {
    p->forward = plan_forward_real(n, p->line, p->bins, FFTW_ESTIMATE);
    p->backward = plan_backward_real(n, p->bins, p->hilbert, FFTW_ESTIMATE);
  }
  if (!p->forward || !p->backward) {
    release(p);
    return false;
  }
  p->n = n;
  return true;
}

// The envelope of the n values at v, in place.
void line_envelope(double* v, int n, LinePlans* p) {
  for (int k = 0; k < n; ++k) p->line[k] = v[k];
  fftw_execute(p->forward);
  // -i X(k) for 0 < k < n/2; the DC bin and the Nyquist bin hold no
  // quadrature part.
  p->bins[0][0] = p->bins[0][1] = 0.0;
  for (int k = 1; k <= n / 2; ++k) {
    const double re = p->bins[k][0], im = p->bins[k][1];
    p->bins[k][0] = im;
    p->bins[k][1] = -re;
  }
  if (n % 2 == 0) p->bins[n / 2][0] = p->bins[n / 2][1] = 0.0;
  fftw_execute(p->backward);  // unscaled: n times the transform
  const double scale = 1.0 / static_cast<double>(n);
  for (int k = 0; k < n; ++k) {
    const double h = p->hilbert[k] * scale;
    v[k] = std::sqrt(v[k] * v[k] + h * h);
  }
}
}  // namespace

int depth_envelope(double* image, const double* points, int Ni) {
  const size_t H = static_cast<size_t>(Ni);
  const double* x = points;
  const double* y = points + H;
  LinePlans plans;
  int result = 0;
  for (int i = 0; i < Ni;) {
    int end = i + 1;
    while (end < Ni && x[end] == x[i] && y[end] == y[i]) ++end;
    const int n = end - i;
    if (n == 1) {
      image[i] = std::fabs(image[i]);
    } else if (plans_for(n, &plans)) {
      line_envelope(image + i, n, &plans);
    } else {
      result = -1;
      break;
    }
    i = end;
    if (computing.load() != 0 && !keep_running()) break;
  }
  release(&plans);
  return result;
}
