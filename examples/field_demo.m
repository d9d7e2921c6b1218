% The pressure field of a 64-element 5 MHz linear array focused at 30 mm:
% the peak of the transmitted pressure (vesk_pressure, a 2-cycle 5 MHz
% velocity pulse) in the x-z plane in dB, and beside it the CW field
% |p| at 5 MHz (vesk_cw) on the same grid, saved as one PNG image with axes
% in mm; the places of both maxima on the console.
%
%   octave-cli examples/field_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave (beside examples/), PNG_FILE
% to field_demo.png; ".png" is added to a PNG_FILE without it. Called by
% name from a session or another script (after `pkg load vesk`), it uses
% what is on the path and writes field_demo.png into the current folder.
%
% The two fields share the surface elements and the focusing delays (one
% aperture value); the pulsed field's focus is a little less sharp than the
% CW field's, whose sidelobes the pulse's bandwidth smooths.

addpath(fileparts(mfilename('fullpath')));
png = example_setup(mfilename('fullpath'), 'vesk_pressure', 'field_demo.png');

Ne = 64; pitch = 0.3;                 % elements and their pitch (mm)
E = vesk_layout_linear(Ne, pitch);
F = 30; f0 = 5;                       % focus depth (mm), frequency (MHz)
ap = vesk_aperture('set_plate', [0.1 0.1], [0.25 5], E, 'x', F, 'off', [0 0], 'off', [], 0);
dt = 0.01;                            % time step (us)
v = sin(2 * pi * f0 * (0:39) * dt);   % 2 cycles, 1 m/s peak
m = [1000 1540 0];                    % rho0 (kg/m^3), cp (m/s), alpha
cpus = nproc();

x = -10:0.4:10; z = 5:1:50;
[X, Z] = meshgrid(x, z);
Ro = [X(:) zeros(numel(X), 1) Z(:)];
tic;
P = vesk_pressure(Ro, ap, v, dt, m, cpus);
Pcw = vesk_cw(Ro, ap, f0, m, cpus);
seconds = toc;
peak = reshape(max(abs(P)), size(X));
cw = reshape(abs(Pcw), size(X));
[~, at] = max(peak(:)); [~, at_cw] = max(cw(:));
printf('%d elements, %d points, %d threads: %.1f s for both fields\n', Ne, rows(Ro), cpus, seconds);
printf('peak pressure %.3g MPa at x = %.1f mm, z = %.0f mm; CW maximum %.3g MPa at x = %.1f mm, z = %.0f mm\n', ...
       peak(at) / 1e6, X(at), Z(at), cw(at_cw) / 1e6, X(at_cw), Z(at_cw));

warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
f = figure('visible', 'off', 'position', [0 0 1000 500]);
subplot(1, 2, 1);
imagesc(x, z, 20 * log10(peak / max(peak(:))), [-40 0]);
colormap(hot); colorbar;
xlabel('x (mm)'); ylabel('z (mm)'); axis image;
title(sprintf('peak pressure (dB), 2-cycle %g MHz pulse', f0));
subplot(1, 2, 2);
imagesc(x, z, 20 * log10(cw / max(cw(:))), [-40 0]);
colormap(hot); colorbar;
xlabel('x (mm)'); ylabel('z (mm)'); axis image;
title(sprintf('CW |p| (dB) at %g MHz, focus %g mm', f0, F));
print(f, png, '-dpng');
printf('image saved to %s\n', png);
