// Synthetic aperture focusing over a range of image points, ordered for the
// cache: consecutive image points with the same x and y (a column of the
// image in z) share their lateral distances and aperture tests, and each
// A-scan is read in a run of nearby samples for the whole column. Every
// image value is the same sum, in the same order, as synthfocus_point.
#pragma once

// One focusing call as the workers see it; one record per worker.
struct FocusWorkerArgs {
  int H;                    // number of image points, the column stride of points
  int first;                // first image point of this worker
  int end;                  // one past its last
  const double* points;     // H x 3 image points (mm), column-major
  double dt;                // sampling period (us)
  int delay_is_vector;      // non-zero when delays holds one value per A-scan
  const double* delays;     // one-way delay(s) (us): 1 or N values
  double cp;                // sound speed (m/s)
  double aperture;          // full width of the synthetic aperture (mm)
  int M;                    // samples per A-scan
  int N;                    // number of A-scans
  const double* positions;  // N x 3 transducer positions (mm), column-major
  const double* ascans;     // M x N A-scans, column-major
  double* output;           // H image values
};

// The longest run of image points computed together.
const int focus_run_length = 128;

// One past the last point of the run that starts at first: the points from
// first on that share its x and y, before end, at most focus_run_length and
// at most about 2^20 / N points, so that a worker looks at the run flag
// within a few milliseconds however many A-scans there are.
int focus_run_end(const FocusWorkerArgs* call, int first, int end);

// Stores the image values of points first .. end-1, a run that shares x and
// y (focus_run_end), into call->output.
void synthfocus_run(const FocusWorkerArgs* call, int first, int end);

// All image points first .. end-1, run by run, without interruption.
void synthfocus_points(const FocusWorkerArgs* call, int first, int end);
