## Parallel efficiency of vesk_plate_mt in GNU Octave: 1200 observation
## points on 1, 2, 4, 8 and 15 threads, lossless and lossy, on points of
## equal cost and on a field map: the workloads of the ThreadEfficiency
## benchmarks of the embedded host (bench/thread_efficiency_bench.cpp).
## Efficiency at n threads: T(1) / (n T(n)), wall times; CPU efficiency:
## CPU(1) / CPU(n) from cputime, which time stolen by other processes does
## not inflate. Beside each, the machine's ceiling measured in the same
## rounds: n independent Octave processes, process k computing the
## points of the plug-in's own share k on one thread (the fixed split the
## threads use), started together (they wait for a start file):
## ceiling = T(1) / (n T_slowest). Each figure is the median of `rounds`
## rounds (the vs ceiling of each round is shown too). share balance: the
## mean time of the n shares, each run alone here on one thread, over the
## longest. load: the one-minute load average after each round.
##   octave-cli --norc --no-history \
##     --eval "addpath(make_absolute_filename('build/toolbox/octave')); run('bench/octave/thread_efficiency.m')"
1;  # a script with functions

## Share k (1-based) of n as the plug-in splits No points.
function idx = share_points (k, n, No)
  idx = (floor ((k - 1) * No / n) + 1):floor (k * No / n);
end

## The slowest time (s) of n Octave processes, process k computing share k of
## n of the points Ro on one thread, started together.
function slowest = slowest_of_processes (Ro, s, delay, m, n)
  dir = tempname (); mkdir (dir);
  toolbox = fileparts (which ("vesk_plate_mt"));
  for k = 1:n
    P = Ro(share_points (k, n, rows (Ro)), :);
    save ("-binary", fullfile (dir, sprintf ("in%d.bin", k)), "P", "s", "delay", "m");
  end
  go = fullfile (dir, "go");
  for k = 1:n
    code = sprintf (["addpath('%s'); load('%s'); ", ...
                     "while !exist('%s', 'file') pause(0.01); end; t0 = tic(); ", ...
                     "vesk_plate_mt(P, [10 10], s, delay, m, 1, 'warn'); t = toc(t0); ", ...
                     "save('-binary', '%s', 't');"], toolbox, fullfile (dir, sprintf ("in%d.bin", k)), go, ...
                    fullfile (dir, sprintf ("t%d.bin", k)));
    system (sprintf ("octave-cli --norc --no-history --eval \"%s\" > /dev/null 2>&1 &", code));
  end
  pause (3);  # every process is up and waits
  fclose (fopen (go, "w"));
  slowest = 0;
  for k = 1:n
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

## Mean over longest of the n shares' times, each alone on one thread.
function b = share_balance (Ro, s, delay, m, n)
  t = zeros (1, n);
  for k = 1:n
    P = Ro(share_points (k, n, rows (Ro)), :);
    t0 = tic ();
    vesk_plate_mt (P, [10 10], s, delay, m, 1, 'warn');
    t(k) = toc (t0);
  end
  b = mean (t) / max (t);
end

function l = load_average ()
  l = sscanf (fileread ("/proc/loadavg"), "%f", 1);
end

rounds = 3;
No = 1200;
## Equal cost: a circle of radius 4 mm about the piston's axis at z = 30 mm.
angle = 2 * pi * ((0:No - 1)' + 0.5) / No;
equal = [4 * cos(angle), 4 * sin(angle), 30 * ones(No, 1)];
## Field map: 40 x 30 points, x -12 .. 12 mm fastest, z 22 .. 38 mm.
[X, Z] = ndgrid (linspace (-12, 12, 40), linspace (22, 38, 30));
field_map = [X(:), zeros(No, 1), Z(:)];
printf ("fftw('threads') = %d\n", fftw ('threads'));
for map = [false true]
  for lossy = [false true]
    if map
      Ro = field_map; delay = 14; workload = 'map';
    else
      Ro = equal; delay = 18; workload = 'equal';
    end
    if lossy
      nt = 1600;
      if !map
        nt = 1024;
      end
      s = [0.2 0.2 0.01 nt]; m = [1 1500 0.5]; name = [workload ' lossy'];
    else
      s = [0.05 0.05 0.01 1600]; m = [1 1500 0]; name = [workload ' lossless'];
    end
    vesk_plate_mt (Ro, [10 10], s, delay, m, 1, 'warn');  # warm: the first call of a workload is slower
    for cpus = [1 2 4 8 15]
      ## Rounds of T(1), T(n) and the n processes back to back, so that the
      ## load of the moment weighs on all three alike; medians of the rounds.
      eff = zeros (1, rounds); cpu_eff = eff; walls = eff; ceiling = ones (1, rounds); load = eff;
      for r = 1:rounds
        c0 = cputime (); t0 = tic ();
        vesk_plate_mt (Ro, [10 10], s, delay, m, 1, 'warn');
        wall1 = toc (t0); cpu1 = cputime () - c0;
        c0 = cputime (); t0 = tic ();
        [H, err] = vesk_plate_mt (Ro, [10 10], s, delay, m, cpus, 'warn');
        wall = toc (t0); cpu = cputime () - c0; walls(r) = wall;
        eff(r) = wall1 / (cpus * wall); cpu_eff(r) = cpu1 / cpu;
        if cpus > 1
          ceiling(r) = wall1 / (cpus * slowest_of_processes (Ro, s, delay, m, cpus));
        end
        load(r) = load_average ();
      end
      balance = 1;
      if cpus > 1
        balance = share_balance (Ro, s, delay, m, cpus);
      end
      vs = eff ./ ceiling;
      printf ("%-14s threads %2d: %8.1f ms, efficiency %.2f, CPU efficiency %.2f, ceiling %.2f, vs ceiling %.2f (rounds %s), share balance %.2f, load %s (status %d)\n", ...
              name, cpus, 1000 * median (walls), median (eff), median (cpu_eff), median (ceiling), median (vs), ...
              sprintf ("%.2f ", vs)(1:end-1), balance, sprintf ("%.1f ", load)(1:end-1), err);
    end
  end
end
