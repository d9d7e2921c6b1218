% Array imaging of a simulated phantom, two ways: point targets and an
% anechoic cyst in a field of random scatterers, under a 64-element 5 MHz
% linear array. vesk_echo simulates a full-matrix capture (each element
% fires alone, every element receives: rx.each) imaged with vesk_tfm, and
% 11 steered plane-wave transmits imaged with vesk_das_pw; the two envelope
% images are drawn side by side in dB, with axes in mm, and saved as a PNG.
% The console shows the time of each step, where each image puts its
% brightest point near every point target, and the cyst's contrast.
%
%   octave-cli examples/tfm_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave (beside examples/), PNG_FILE
% to tfm_demo.png; ".png" is added to a PNG_FILE without it. Called by name
% from a session or another script (after `pkg load vesk`), it uses what is
% on the path and writes tfm_demo.png into the current folder.
%
% Full-matrix capture fires 64 times for 64 x 64 A-scans; the plane waves
% fire 11 times for 11 x 64, so they image faster but focus on transmit
% only where their wavefronts cross.

% Arguments, the path to vesk and the PNG name: private/example_setup.m
% (its folder on the path, so that a run as the program finds it too).
addpath(fileparts(mfilename('fullpath')));
png = example_setup(mfilename('fullpath'), 'vesk_echo', 'tfm_demo.png');

Ne = 64; pitch = 0.3;             % elements and their pitch (mm)
geom = [0.25 3];                  % element sides along x and y (mm)
step = [0.1 0.1];                 % surface steps of the elements (mm)
E = vesk_layout_linear(Ne, pitch);
cp = 1540; m_par = [1000 cp 0];   % density (kg/m^3), sound speed (m/s), lossless
f0 = 5; dt = 0.025;               % pulse centre frequency (MHz), sampling period (us)
cpus = nproc();

% The drive: two cycles at f0 under a Hann window. The echo of a scatterer
% peaks about half the pulse after its two-way time (v's centre, plus half
% a sample for each of the three derivatives of the pulse-echo signal): the
% images take the records as starting that much earlier.
nv = round(2 / f0 / dt);
v = sin(2 * pi * f0 * (0:nv-1) * dt) .* hanning(nv)';
lag = (nv + 2) * dt / 2;

% The phantom: random scatterers (Gaussian amplitudes) in a 16 x 30 mm
% region, none inside a 3 mm disc (the cyst), and five strong point targets.
rand('seed', 7); randn('seed', 7);
Ns = 4000;
xs = -8 + 16 * rand(Ns, 1); zs = 10 + 30 * rand(Ns, 1);
cyst = [0 30]; radius = 3;        % cyst centre (x, z) and radius (mm)
out = hypot(xs - cyst(1), zs - cyst(2)) > radius;
targets = [-4 0 20; 0 0 20; 4 0 20; 0 0 15; 0 0 36];
Rs = [xs(out) zeros(nnz(out), 1) zs(out); targets];
amp = [randn(nnz(out), 1); 20 * ones(rows(targets), 1)];

% Every record: the same window of two-way times, 9 to 42 mm of depth.
window = [2 * 9 * 1000 / cp, round(2 * 42 * 1000 / cp / dt)];
element = @(rows_of_E, steer) vesk_aperture('set_plate', step, geom, rows_of_E, 'off', 0, ...
                                            'x', [steer 0], 'off', [], 0);
rx = element(E, 0);
rx.each = true;

% Full-matrix capture: D(:, r, t) is what element r receives when t fires.
tic;
D = zeros(window(2), Ne, Ne);
for t = 1:Ne
  D(:, :, t) = vesk_echo(Rs, amp, element(E(t, :), 0), rx, v, dt, m_par, cpus, window);
end
printf('full-matrix capture: %d transmits x %d elements, %d scatterers, %d threads: %.1f s\n', Ne, Ne, ...
       rows(Rs), cpus, toc);

% Plane waves: the steering law delays element x by (x + xmax) sin(angle) / cp,
% so the wave leaves the element of smallest x at t = 0. vesk_das_pw starts a
% wave of a negative angle at the element of largest x, which fires at
% 2 xmax sin(angle) / cp here: those records open that much earlier, and
% every page then starts at the same time on vesk_das_pw's clock.
angles = -10:2:10;
xmax = max(abs(E(:, 1)));
tic;
P = zeros(window(2), Ne, numel(angles));
for a = 1:numel(angles)
  start = 0;
  if angles(a) < 0, start = 2 * xmax * sind(angles(a)) * 1000 / cp; end
  P(:, :, a) = vesk_echo(Rs, amp, element(E, angles(a)), rx, v, dt, m_par, cpus, ...
                         [window(1) + start, window(2)]);
end
printf('plane waves: %d angles x %d elements: %.1f s\n', numel(angles), Ne, toc);

% The image grid, depth fastest (the envelope's depth lines).
x = -8:0.1:8; z = 10:0.05:40;
[X, Z] = meshgrid(x, z);
Ri = [X(:) zeros(numel(X), 1) Z(:)];
opts = struct('fnumber', 1, 'window', 'hann', 'envelope', true, 'cpus', cpus);
tic;
I_tfm = reshape(vesk_tfm(D, E, E, dt, window(1) - lag, cp, Ri, opts), size(X));
seconds_tfm = toc;
tic;
I_pw = reshape(vesk_das_pw(P, E, angles, dt, window(1) - lag, cp, Ri, opts), size(X));
printf('images of %d x %d points: vesk_tfm %.2f s, vesk_das_pw %.2f s\n', numel(z), numel(x), seconds_tfm, toc);

db = @(I) 20 * log10(I / max(I(:)) + eps);
images = {db(I_tfm), db(I_pw)};
names = {'vesk_tfm', 'vesk_das_pw'};
titles = {sprintf('TFM: %d x %d A-scans', Ne, Ne), sprintf('plane waves: %d angles, %g to %g deg', ...
          numel(angles), angles(1), angles(end))};
inside = hypot(X - cyst(1), Z - cyst(2)) < radius - 0.5;
around = abs(X - cyst(1)) < 2 * radius & abs(Z - cyst(2)) < 2 * radius & ...
         hypot(X - cyst(1), Z - cyst(2)) > radius + 0.5;
for k = 1:2
  I = images{k};
  for s = 1:rows(targets)
    near = abs(X - targets(s, 1)) <= 1 & abs(Z - targets(s, 3)) <= 1;
    [~, at] = max(I(:) .* near(:) - 1e9 * ~near(:));
    printf('%-11s target (%4.1f, %4.1f) mm: brightest at (%5.2f, %5.2f) mm\n', names{k}, targets(s, 1), ...
           targets(s, 3), X(at), Z(at));
  end
  % Contrast: the mean intensity inside the cyst against the speckle around it.
  contrast = 10 * log10(mean(10 .^ (I(inside) / 10)) / mean(10 .^ (I(around) / 10)));
  printf('%-11s cyst contrast %.1f dB\n', names{k}, contrast);
end

warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
f = figure('visible', 'off', 'position', [0 0 1000 720]);
c = linspace(0, 2 * pi, 100);
for k = 1:2
  subplot(1, 2, k);
  imagesc(x, z, images{k}, [-50 0]);
  axis image;
  colormap(gray);
  cb = colorbar;
  ylabel(cb, 'envelope (dB re the image maximum)');
  hold on;
  plot(cyst(1) + radius * cos(c), cyst(2) + radius * sin(c), 'c--', 'linewidth', 1.5);
  hold off;
  xlabel('x (mm)');
  ylabel('z (mm)');
  title(titles{k});
end
% What both panels share, in two lines below the axes, about the middle of the
% figure (x in the units of the last panel's axes: the first panel starts near -1.7).
lines = {sprintf('%d elements, pitch %g mm, %g MHz; dashed: the cyst''s edge', Ne, pitch, f0), ...
         sprintf(['f-number %g and a Hann window over each point''s aperture ' ...
                  '(TFM: transmit and receive; plane waves: receive)'], opts.fnumber)};
for k = 1:2
  text(-0.25, -0.025 - 0.035 * k, lines{k}, 'units', 'normalized', 'horizontalalignment', 'center');
end
print(f, png, '-dpng');
printf('image saved to %s\n', png);
