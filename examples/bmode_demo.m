% A simulated B-mode image of a cyst phantom from vesk_echo: 10^4 point
% scatterers of random amplitude in x from -10 to 10 mm and z from 20 to 40
% mm, none inside a cyst of radius 3 mm at z = 30 mm; 41 lines, each from a
% 32-element sub-aperture of a linear array (pitch 0.3 mm) centred on the
% line, focused at 30 mm in transmit and receive (a fixed focus); envelope in dB (50 dB
% range), saved as a PNG image with axes in mm.
%
%   octave-cli examples/bmode_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave (beside examples/), PNG_FILE
% to bmode_demo.png; ".png" is added to a PNG_FILE without it. Called by
% name from a session or another script (after `pkg load vesk`), it uses
% what is on the path and writes bmode_demo.png into the current folder.

addpath(fileparts(mfilename('fullpath')));
png = example_setup(mfilename('fullpath'), 'vesk_echo', 'bmode_demo.png');

Ns = 10000;
rand('seed', 5); randn('seed', 5);
Rs = [20 * rand(Ns, 1) - 10, zeros(Ns, 1), 20 + 20 * rand(Ns, 1)];
amp = randn(Ns, 1);
amp(hypot(Rs(:, 1), Rs(:, 3) - 30) < 3) = 0;   % the cyst

f0 = 5; dt = 0.02; cp = 1540; m = [1000 cp 0];
v = sin(2 * pi * f0 * (0:19) * dt);             % 2 cycles
E = vesk_layout_linear(32, 0.3);
lines = linspace(-8, 8, 41);
t_start = 2 * 15 / cp * 1000; nt = round((2 * 45 / cp * 1000 - t_start) / dt);
cpus = nproc();
S = zeros(nt, numel(lines));
tic;
% The focusing law of the sub-aperture about its own centre: the 'x' law
% would focus on x = 0 wherever the elements sit, so each line gets its
% delays as 'ud' (the same values the law gives the centred sub-aperture).
F = 30;
tau = 1000 * (sqrt(F^2 + max(abs(E(:, 1)))^2) - sqrt(F^2 + E(:, 1).^2)) / cp;
for l = 1:numel(lines)
  El = E + [lines(l) 0 0];
  ap = vesk_aperture('set_plate', [0.1 0.25], [0.25 5], El, 'ud', tau, 'off', [0 0], 'off', [], 0);
  near = abs(Rs(:, 1) - lines(l)) < 8;           % the others hardly reach the line
  S(:, l) = vesk_echo(Rs(near, :), amp(near), ap, ap, v, dt, m, cpus, [t_start nt]);
end
seconds = toc;
printf('%d scatterers, %d lines, %d threads: %.1f s\n', Ns, numel(lines), cpus, seconds);

% The envelope: the analytic signal's magnitude, from the spectrum.
n = rows(S);
X = fft(S);
h = zeros(n, 1); h(1) = 1; h(2:ceil(n / 2)) = 2; if mod(n, 2) == 0, h(n / 2 + 1) = 1; end
env = abs(ifft(X .* h));
z = (t_start + (0:n-1)' * dt) * cp / 1000 / 2;   % depth of the two-way time (mm)
img = 20 * log10(env / max(env(:)));

warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
f = figure('visible', 'off');
imagesc(lines, z, img, [-50 0]);
colormap(gray); cb = colorbar;
ylabel(cb, 'envelope (dB re the largest)');
xlabel('x (mm)'); ylabel('z (mm)'); axis image;
title(sprintf('cyst phantom: %d scatterers, %d lines, %g MHz', Ns, numel(lines), f0));
print(f, png, '-dpng');
printf('image saved to %s\n', png);
