% vesk_tfm and vesk_das_pw against vectorised Octave evaluations of the same
% sums: 64 x 64 A-scans of 2000 samples (full-matrix capture) and 64
% elements x 64 angles (plane waves) onto a 200 x 200 image, on one thread,
% on 8 threads and on every core. Prints the best of 3 runs of each, the
% ratios and the load; checks that the results agree to 1e-12 (relative to
% the image's largest value). Beside the 8 threads it measures the
% machine's ceiling in the same run: 8 one-thread processes of 1/8 of the
% points each, side by side (array_imaging_share.m); the thread efficiency
% is the ceiling's time over the 8 threads' time.
%
%   octave --no-gui --norc bench/octave/array_imaging_bench.m [TOOLBOX_DIR [THREADS]]
args = argv();
here = fileparts(mfilename('fullpath'));
toolbox = fullfile(here, '..', '..', 'build', 'toolbox', 'octave');
threads = nproc();
if numel(args) >= 1, toolbox = args{1}; end
if numel(args) >= 2, threads = str2double(args{2}); end
addpath(toolbox);

nt = 2000; n = 64; dt = 0.025; t0 = 0; cp = 1500;
randn('seed', 23);
D = randn(nt, n, n);
E = [((0:n-1)' - (n-1)/2) * 0.3, zeros(n, 2)];
angles = linspace(-16, 16, n);
[Z, X] = ndgrid(linspace(5, 35, 200), linspace(-10, 10, 200));   % depth fastest
P = [X(:) zeros(numel(X), 1) Z(:)];

% The sums, vectorised over the image points and the receive elements, one
% transmit event at a time.
function I = sum_pages(D, taut, taur, dt, t0)
  [nt, nrx, nev] = size(D);
  I = zeros(rows(taur), 1);
  cols = (0:nrx-1) * nt;
  for e = 1:nev
    s = (taut(:, e) + taur - t0) / dt;
    inside = s >= 0 & s <= nt - 1;
    s(! inside) = 0;
    k = min(floor(s), nt - 2);   % s = nt - 1: f = 1 takes the last sample
    f = s - k;
    page = D(:, :, e);
    idx = k + cols + 1;
    I += sum(((1 - f) .* page(idx) + f .* page(idx + 1)) .* inside, 2);
  end
end

function tau = travel(P, E, cp)
  tau = sqrt((P(:, 1) - E(:, 1)').^2 + (P(:, 2) - E(:, 2)').^2 + (P(:, 3) - E(:, 3)').^2) * 1000 / cp;
end

function I = tfm_vectorised(D, tx, rx, dt, t0, cp, P)
  I = sum_pages(D, travel(P, tx, cp), travel(P, rx, cp), dt, t0);
end

function I = das_pw_vectorised(D, E, angles, dt, t0, cp, P)
  th = angles(:)' * pi / 180;
  [~, lo] = min(E(:, 1)); [~, hi] = max(E(:, 1));
  xs = E(hi, 1) * ones(size(th)); xs(th >= 0) = E(lo, 1);
  zs = E(hi, 3) * ones(size(th)); zs(th >= 0) = E(lo, 3);
  taut = ((P(:, 1) - xs) .* sin(th) + (P(:, 3) - zs) .* cos(th)) * 1000 / cp;
  I = sum_pages(D, taut, travel(P, E, cp), dt, t0);
end

function t = best_of(n, f)
  t = Inf;
  for k = 1:n
    tic; f(); t = min(t, toc);
  end
end

% The wall time of 8 one-thread processes, each imaging its share of the
% points, started together: the longest of their call times.
function t = ceiling_of(name, toolbox, here)
  n = 8; start = time() + 12;
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  outs = cell(1, n);
  for k = 0:n-1
    outs{k+1} = [tempname() '.txt'];
    system(sprintf('"%s" --no-gui --norc --quiet "%s" "%s" %s %d %d %.3f "%s" > /dev/null 2>&1 &', octave, ...
                   fullfile(here, 'array_imaging_share.m'), toolbox, name, k, n, start, outs{k+1}));
  end
  t = 0;
  for k = 1:n
    while ! exist(outs{k}, 'file'), pause(0.1); end
    pause(0.1);
    t = max(t, str2double(fileread(outs{k})));
    delete(outs{k});
  end
end

function report(name, t_vec, t1, t8, tn, threads)
  printf('%-12s vectorised Octave %9.1f ms | 1 thread %8.1f ms (%5.1f x) | 8 threads %7.1f ms (%5.1f x, %.1f x 1 thread) | %d threads %7.1f ms (%5.1f x, %.1f x 1 thread)\n', ...
         name, 1e3 * t_vec, 1e3 * t1, t_vec / t1, 1e3 * t8, t_vec / t8, t1 / t8, threads, 1e3 * tn, t_vec / tn, t1 / tn);
end

printf('64 x 64 A-scans of 2000 samples onto 200 x 200 points; load before: %s', fileread('/proc/loadavg'));

I = vesk_tfm(D, E, E, dt, t0, cp, P, struct('cpus', threads));
V = tfm_vectorised(D, E, E, dt, t0, cp, P);
assert(max(abs(I - V)) <= 1e-12 * max(abs(V)));
assert(isequal(vesk_tfm(D, E, E, dt, t0, cp, P, struct('cpus', 1)), I));
t_vec = best_of(3, @() tfm_vectorised(D, E, E, dt, t0, cp, P));
t1 = best_of(3, @() vesk_tfm(D, E, E, dt, t0, cp, P, struct('cpus', 1)));
t8 = best_of(3, @() vesk_tfm(D, E, E, dt, t0, cp, P, struct('cpus', 8)));
tn = best_of(3, @() vesk_tfm(D, E, E, dt, t0, cp, P, struct('cpus', threads)));
report('vesk_tfm', t_vec, t1, t8, tn, threads);
tc = ceiling_of('vesk_tfm', toolbox, here);
printf('vesk_tfm     ceiling: 8 one-thread processes of 1/8 each %.1f ms; thread efficiency at 8 threads %.2f of it\n', 1e3 * tc, tc / t8);

I = vesk_das_pw(D, E, angles, dt, t0, cp, P, struct('cpus', threads));
V = das_pw_vectorised(D, E, angles, dt, t0, cp, P);
assert(max(abs(I - V)) <= 1e-12 * max(abs(V)));
t_vec = best_of(3, @() das_pw_vectorised(D, E, angles, dt, t0, cp, P));
t1 = best_of(3, @() vesk_das_pw(D, E, angles, dt, t0, cp, P, struct('cpus', 1)));
t8 = best_of(3, @() vesk_das_pw(D, E, angles, dt, t0, cp, P, struct('cpus', 8)));
tn = best_of(3, @() vesk_das_pw(D, E, angles, dt, t0, cp, P, struct('cpus', threads)));
report('vesk_das_pw', t_vec, t1, t8, tn, threads);
tc = ceiling_of('vesk_das_pw', toolbox, here);
printf('vesk_das_pw  ceiling: 8 one-thread processes of 1/8 each %.1f ms; thread efficiency at 8 threads %.2f of it\n', 1e3 * tc, tc / t8);
printf('load after: %s', fileread('/proc/loadavg'));
