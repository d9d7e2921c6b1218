// vesk_layout_matrix: the centres of a matrix array, Nx by Ny elements with
// pitches px (along x) and py (along y), centred on the origin (z = 0);
// x runs fastest.
//   E = vesk_layout_matrix(Nx, Ny, px, py)
#include <cmath>

#include "gateway/args.h"
#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 4, "vesk_layout_matrix requires 4 input arguments!");
  require(nlhs <= 1, "Too many output arguments for vesk_layout_matrix!");
  const double nx = scalar_arg(prhs[0], 1, "Argument 1 must be a scalar!");
  require(nx >= 0 && nx <= 1e4 && nx == std::floor(nx), "Argument 1: Nx must be a whole number from 0 to 1e4!");
  const double ny = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require(ny >= 0 && ny <= 1e4 && ny == std::floor(ny), "Argument 2: Ny must be a whole number from 0 to 1e4!");
  const double px = scalar_arg(prhs[2], 3, "Argument 3 must be a scalar!");
  require_finite(px, 3, "px");
  const double py = scalar_arg(prhs[3], 4, "Argument 4 must be a scalar!");
  require_finite(py, 4, "py");
  // A finite pitch may still put the outer elements past the double range.
  require(std::isfinite((nx - 1) / 2.0 * px), "Argument 3: the pitch is too large for Nx elements!");
  require(std::isfinite((ny - 1) / 2.0 * py), "Argument 4: the pitch is too large for Ny elements!");
  const int Nx = static_cast<int>(nx), Ny = static_cast<int>(ny);
  const int N = Nx * Ny;
  mxArray* E = zero_matrix(N, 3);
  double* e = mxGetPr(E);
  for (int j = 0; j < Ny; ++j)
    for (int i = 0; i < Nx; ++i) {
      e[i + j * Nx] = (i - (Nx - 1) / 2.0) * px;
      e[i + j * Nx + N] = (j - (Ny - 1) / 2.0) * py;
    }
  plhs[0] = E;
}
