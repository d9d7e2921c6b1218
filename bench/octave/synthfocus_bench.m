% synthfocus_mt on every core against synthfocus and against a vectorised
% Octave evaluation of the same sum (all image points at once, one A-scan at
% a time), on 128 A-scans of 2000 samples and a 200 x 200 image, aperture
% 20 mm. Prints the best of 5 runs of each and the ratios; checks that the
% three agree.
%
%   octave --no-gui --norc bench/octave/synthfocus_bench.m [TOOLBOX_DIR [THREADS]]
args = argv();
here = fileparts(mfilename('fullpath'));
toolbox = fullfile(here, '..', '..', 'build', 'toolbox', 'octave');
threads = nproc();
if numel(args) >= 1, toolbox = args{1}; end
if numel(args) >= 2, threads = str2double(args{2}); end
addpath(toolbox);

M = 2000; N = 128; dt = 0.025; cp = 1500; delay = 0; aperture = 20;
randn('seed', 3);
A = randn(M, N);
pos = [(-19.05 + 0.3 * (0:N-1))' zeros(N, 2)];
[Z, X] = ndgrid(linspace(5, 35, 200), linspace(-20, 20, 200));   % z fastest
Ro = [X(:) zeros(numel(X), 1) Z(:)];

% The same sum, vectorised over the image points.
function im = focus_vectorised(A, pos, delay, dt, cp, Ro, aperture)
  [M, N] = size(A);
  im = zeros(rows(Ro), 1);
  for j = 1:N
    dh = sqrt((pos(j, 1) - Ro(:, 1)).^2 + (pos(j, 2) - Ro(:, 2)).^2);
    r = sqrt(dh.^2 + (Ro(:, 3) - pos(j, 3)).^2);
    s = (2 * r / cp * 1000 - 2 * delay) / dt;
    K = round(s);
    K(s - fix(s) == 0.5 | s - fix(s) == -0.5) = 2 * round(s(s - fix(s) == 0.5 | s - fix(s) == -0.5) / 2);
    f = s - K;
    use = aperture * 0.5 >= dh & K + 1 < M & K - 1 > 0;
    K = K(use); f = f(use);
    g = abs(f);
    nb = K + sign(f) + (f == 0);           % neighbour: K+1 for f >= 0, K-1 for f < 0
    col = A(:, j);
    im(use) += (1 - g) .* col(K + 1) + g .* col(nb + 1);
  end
end

function t = best_of(n, f)
  t = Inf;
  for k = 1:n
    tic; f(); t = min(t, toc);
  end
end

im_serial = synthfocus(A, pos, delay, dt, cp, Ro, aperture);
im_mt = synthfocus_mt(A, pos, delay, dt, cp, Ro, aperture, threads);
im_vec = focus_vectorised(A, pos, delay, dt, cp, Ro, aperture);
assert(isequal(im_mt, im_serial));
assert(max(abs(im_vec - im_serial)) <= 1e-9 * max(abs(im_serial)));

t_serial = best_of(5, @() synthfocus(A, pos, delay, dt, cp, Ro, aperture));
t_mt = best_of(5, @() synthfocus_mt(A, pos, delay, dt, cp, Ro, aperture, threads));
t_vec = best_of(5, @() focus_vectorised(A, pos, delay, dt, cp, Ro, aperture));
load = fileread('/proc/loadavg');
printf('128 A-scans x 2000 samples, 200 x 200 image, aperture 20 mm; load %s', load);
printf('%-36s %10.2f ms\n', 'synthfocus (1 thread)', 1e3 * t_serial);
printf('%-36s %10.2f ms\n', sprintf('synthfocus_mt (%d threads)', threads), 1e3 * t_mt);
printf('%-36s %10.2f ms\n', 'vectorised Octave', 1e3 * t_vec);
printf('synthfocus_mt / synthfocus: %.1f x (efficiency %.2f on %d threads)\n', t_serial / t_mt, ...
       t_serial / t_mt / threads, threads);
printf('synthfocus_mt / vectorised Octave: %.0f x\n', t_vec / t_mt);
