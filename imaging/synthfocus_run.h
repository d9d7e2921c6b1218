// Synthetic aperture focusing over a range of image points, ordered for the
// cache: image points with the same x and y (a column of the image in z)
// are computed together as a run: they share their lateral distances and
// aperture tests, and each A-scan is read in a run of nearby samples for
// the whole column. Points given in another order (x fastest, say) are
// grouped first. Every image value is the same sum, in the same order, as
// synthfocus_point.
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

// The length of the run at the head of the n point indices at index: the
// leading points with the x and y of index[0], at most focus_run_length
// and at most about 2^20 / N of them, so that a worker looks at the run
// flag within a few milliseconds however many A-scans there are.
int focus_run_end(const FocusWorkerArgs* call, const int* index, int n);

// Stores the image values of the n points index[0 .. n-1], which share x
// and y (a run of focus_run_end), into call->output.
void synthfocus_run(const FocusWorkerArgs* call, const int* index, int n);

// Called after every run; a value other than 0 ends the share with it.
typedef int (*AfterRun)(void* data);

// The image points first .. end-1, run by run, grouped by x and y unless
// they come so already (or no memory is left for the grouping, which only
// costs speed). Returns 0 when every point is done, else the value of
// after_run (may be null) that ended it.
int synthfocus_share(const FocusWorkerArgs* call, int first, int end, AfterRun after_run, void* data);
