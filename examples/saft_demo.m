% Synthetic aperture focusing of simulated pulse-echo A-scans: a transducer
% scanned along x records the echoes of a few point scatterers; the A-scans
% are focused on an image grid with synthfocus_mt and the envelope of the
% image is shown in dB, with axes in mm, and saved as a PNG.
%
%   octave-cli examples/saft_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave (beside examples/), PNG_FILE
% to saft_demo.png; ".png" is added to a PNG_FILE without it. Called by name
% from a session or another script (after `pkg load vesk`), it uses what is
% on the path and writes saft_demo.png into the current folder.

% Arguments, the path to vesk and the PNG name: private/example_setup.m
% (its folder on the path, so that a run as the program finds it too).
addpath(fileparts(mfilename('fullpath')));
png = example_setup(mfilename('fullpath'), 'synthfocus_mt', 'saft_demo.png');

cp = 1500;                        % sound speed (m/s)
dt = 0.02;                        % sampling period (us), 50 MHz
f0 = 5;                           % centre frequency of the pulse (MHz)
M = 2500;                         % samples per A-scan
delay = 10;                       % one-way delay of the recording window (us)
x_scan = (-15:0.1:15)';           % transducer positions along x (mm), under half a wavelength apart
pos = [x_scan zeros(numel(x_scan), 2)];
scatterers = [-6 0 20; 0 0 25; 5 0 30; 5.8 0 30];   % (mm); the last two 0.8 mm apart
aperture = 12;                    % synthetic aperture width (mm)

% Echoes: a Gaussian-windowed 5 MHz pulse at each scatterer's two-way time,
% weaker with distance.
t = 2 * delay + (0:M-1)' * dt;    % two-way time of every sample (us)
A = zeros(M, numel(x_scan));
for j = 1:numel(x_scan)
  for s = 1:rows(scatterers)
    r = norm(scatterers(s, :) - pos(j, :));
    tau = t - 2 * r / cp * 1000;
    A(:, j) += cos(2 * pi * f0 * tau) .* exp(-(tau / 0.15).^2) / r;
  end
end
A += 0.002 * randn(size(A));      % a little noise

% The image grid, z fastest: each column of the image is one run of points.
x = -12:0.05:12; z = 15:0.025:35;
[Z, X] = ndgrid(z, x);
Ro = [X(:) zeros(numel(X), 1) Z(:)];
tic;
im = synthfocus_mt(A, pos, delay, dt, cp, Ro, aperture, nproc());
printf('%d A-scans of %d samples focused on %d x %d points in %.3f s\n', numel(x_scan), M, numel(z), numel(x), toc);
im = reshape(im, numel(z), numel(x));

% Envelope along z through the analytic signal, then dB of its maximum.
n = rows(im);
F = fft(im);
h = zeros(n, 1); h(1) = 1; h(2:ceil(n / 2)) = 2; if mod(n, 2) == 0, h(n / 2 + 1) = 1; end
env = abs(ifft(F .* h));
db = 20 * log10(env / max(env(:)) + eps);
for s = 1:rows(scatterers)
  [~, ix] = min(abs(x - scatterers(s, 1)));
  [~, iz] = min(abs(z - scatterers(s, 3)));
  printf('scatterer at (%5.1f, %5.1f) mm: %6.1f dB\n', scatterers(s, 1), scatterers(s, 3), db(iz, ix));
end

warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
f = figure('visible', 'off');
imagesc(x, z, db, [-40 0]);
axis image;
colormap(gray);
cb = colorbar;
ylabel(cb, 'dB');
xlabel('x (mm)');
ylabel('z (mm)');
title(sprintf('SAFT image, %d A-scans, aperture %g mm (dB)', numel(x_scan), aperture));
print(f, png, '-dpng');
printf('image saved to %s\n', png);
