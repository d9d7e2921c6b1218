## Parallel efficiency of vesk_plate_mt in GNU Octave: 1200 observation
## points on 1, 2, 4, 8 and 15 threads, lossless and lossy, the same
## workloads as the ThreadEfficiency benchmarks of the embedded host.
## Efficiency at n threads: T(1) / (n T(n)), wall times, best of `reps`;
## CPU efficiency: CPU(1) / CPU(n) from cputime, which time stolen by other
## processes does not inflate. Beside each, the machine's ceiling measured in
## the same run: n independent Octave processes, each computing 1/n of the
## points on one thread, started together (they wait for a start file); the
## time of one such process alone against the slowest of them.
##   octave --no-gui --norc --quiet --no-history \
##     --eval "addpath(make_absolute_filename('build/toolbox/octave')); run('bench/octave/thread_efficiency.m')"
1;  # a script with functions

## The slowest time (s) of `count` Octave processes, each running share k of
## n (every n-th point from the k-th) on one thread, started together.
function slowest = slowest_of_processes (Ro, s, m, n, count)
  dir = tempname (); mkdir (dir);
  toolbox = fileparts (which ("vesk_plate_mt"));
  save ("-binary", fullfile (dir, "in.bin"), "Ro", "s", "m", "n");
  go = fullfile (dir, "go");
  for k = 1:count
    code = sprintf (["addpath('%s'); load('%s'); P = Ro(%d:n:end, :); ", ...
                     "while !exist('%s', 'file') pause(0.01); end; t0 = tic(); ", ...
                     "vesk_plate_mt(P, [10 10], s, 18, m, 1, 'warn'); t = toc(t0); ", ...
                     "save('-binary', '%s', 't');"], toolbox, fullfile (dir, "in.bin"), k, go, ...
                    fullfile (dir, sprintf ("t%d.bin", k)));
    system (sprintf ("octave --no-gui --norc --quiet --no-history --eval \"%s\" > /dev/null 2>&1 &", code));
  end
  pause (3);  # every process is up and waits
  fclose (fopen (go, "w"));
  slowest = 0;
  for k = 1:count
    f = fullfile (dir, sprintf ("t%d.bin", k));
    for wait = 1:6000
      if exist (f, "file")
        break;
      end
      pause (0.01);
    end
    pause (0.05);  # the file is written whole
    r = load (f);
    slowest = max (slowest, r.t);
  end
  confirm_recursive_rmdir (false, "local");
  rmdir (dir, "s");
end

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
    ceiling = 1;
    if cpus > 1
      ceiling = slowest_of_processes (Ro, s, m, cpus, 1) / slowest_of_processes (Ro, s, m, cpus, cpus);
    end
    efficiency = wall1 / (cpus * wall);
    printf("%-8s threads %2d: %8.1f ms, efficiency %.2f, CPU efficiency %.2f, ceiling %.2f, vs ceiling %.2f (status %d)\n", ...
           name, cpus, 1000 * wall, efficiency, cpu1 / cpu, ceiling, efficiency / ceiling, err);
  end
end
