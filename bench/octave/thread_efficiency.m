## Parallel efficiency of vesk_plate_mt in GNU Octave: 1200 observation
## points on 1, 2, 4, 8 and 15 threads, lossless and lossy, the same
## workloads as the ThreadEfficiency benchmarks of the embedded host.
## Efficiency at n threads: T(1) / (n T(n)), wall times, best of `reps`;
## CPU efficiency: CPU(1) / CPU(n) from cputime, which time stolen by other
## processes does not inflate.
##   octave --no-gui --norc --quiet --no-history \
##     --eval "addpath(make_absolute_filename('build/toolbox/octave')); run('bench/octave/thread_efficiency.m')"
reps = 3;
No = 1200;
Ro = [linspace(-12, 12 - 24 / No, No)' ones(No, 1) 30 * ones(No, 1)];
printf("fftw('threads') = %d\n", fftw('threads'));
for lossy = [false true]
  if lossy
    s = [0.2 0.2 0.01 1024]; m = [1 1500 0.5]; name = 'lossy';
  else
    s = [0.05 0.05 0.01 1600]; m = [1 1500 0]; name = 'lossless';
  end
  wall1 = 0; cpu1 = 0;
  for cpus = [1 2 4 8 15]
    wall = Inf; cpu = Inf;
    for r = 1:reps
      c0 = cputime(); t0 = tic();
      [H, err] = vesk_plate_mt(Ro, [10 10], s, 18, m, cpus, 'warn');
      wall = min(wall, toc(t0)); cpu = min(cpu, cputime() - c0);
    end
    if cpus == 1
      wall1 = wall; cpu1 = cpu;
    end
    printf("%-8s threads %2d: %8.1f ms, efficiency %.2f, CPU efficiency %.2f (status %d)\n", ...
           name, cpus, 1000 * wall, wall1 / (cpus * wall), cpu1 / cpu, err);
  end
end
