#include "parallel.h"

#include <vector>

#include "attenuation/lossy_column.h"
#include "console.h"
#include "error_level.h"
#include "interrupt.h"

std::atomic<int> shared_status{0};
pthread_mutex_t status_mutex = PTHREAD_MUTEX_INITIALIZER;

void point_range(int k, int n, int No, int* first, int* end) {
  // In 64 bits: k * No overflows an int long before No does.
  *first = static_cast<int>(static_cast<long long>(k) * No / n);
  *end = static_cast<int>(static_cast<long long>(k + 1) * No / n);
}

namespace {
void publish_status(int status) {
  pthread_mutex_lock(&status_mutex);
  if (status != 0 && shared_status.load() == 0) shared_status.store(status);
  pthread_mutex_unlock(&status_mutex);
}
}  // namespace

void* sir_worker(void* arg) {
  const WorkerTask task = *static_cast<const WorkerTask*>(arg);
  const int level = task.job->level == Stop ? ParallelStop : task.job->level;
  int status = 0;
  for (int i = task.first; i < task.end; ++i) {
    const int result = run_point(task.job, i, level);
    if (result == ParallelStop || shared_status.load() == ParallelStop) {
      status = result;
      break;
    }
    if (result != 0) status = result;
    if (!keep_running()) {
      console_print("Thread for observation points %d -> %d bailing out!\n", task.first + 1, task.end);
      release_lossy_scratch();
      return nullptr;
    }
  }
  release_lossy_scratch();
  publish_status(status);
  return nullptr;
}

int spawn_pthread(pthread_t* thread, void* (*body)(void*), void* arg) {
  return pthread_create(thread, nullptr, body, arg);
}

int run_points_parallel(const SirJob* job, int cpus, int* failure, SpawnThread spawn) {
  *failure = ThreadsOk;
  shared_status.store(0);
  pthread_mutex_init(&status_mutex, nullptr);
  const int n = cpus < job->No ? cpus : job->No;
  std::vector<WorkerTask> tasks(static_cast<size_t>(n > 0 ? n : 0));
  std::vector<pthread_t> threads(tasks.size());
  int started = 0;
  for (int k = 0; k < n; ++k) {
    WorkerTask& task = tasks[static_cast<size_t>(k)];
    task.job = job;
    point_range(k, n, job->No, &task.first, &task.end);
    if (spawn(&threads[static_cast<size_t>(k)], sir_worker, &task) != 0) {
      *failure = ThreadCreateFailed;
      // The workers already running stop after their current point, as
      // under a parallel stop; none may outlive the call.
      pthread_mutex_lock(&status_mutex);
      shared_status.store(ParallelStop);
      pthread_mutex_unlock(&status_mutex);
      break;
    }
    ++started;
  }
  for (int k = 0; k < started; ++k) {
    if (pthread_join(threads[static_cast<size_t>(k)], nullptr) != 0 && *failure == ThreadsOk)
      *failure = ThreadJoinFailed;
  }
  pthread_mutex_destroy(&status_mutex);
  return shared_status.load();
}
