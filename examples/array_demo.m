% The field of a 64-element linear array focused at 30 mm and steered by 15
% degrees: the peak of the SIR on a grid of points in the x-z plane, saved
% as a PNG image with axes in mm, and the place of the field's maximum on
% the console.
%
%   octave-cli examples/array_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave (beside examples/), PNG_FILE
% to array_demo.png; ".png" is added to a PNG_FILE without it. Called by
% name from a session or another script (after `pkg load vesk`), it uses
% what is on the path and writes array_demo.png into the current folder.
%
% The focusing law delays the elements so that their wavelets meet at depth
% F on the axis, and the steering law adds a delay growing linearly across
% the array; together (to second order in the element position) they meet
% on the line at 15 degrees, at a range of about F cos^2(15 deg) = 28 mm.

here = fileparts(mfilename('fullpath'));
% Arguments, the path to vesk and the PNG name: private/example_setup.m
% (its folder on the path, so that a run as the program finds it too).
addpath(fileparts(mfilename('fullpath')));
png = example_setup(mfilename('fullpath'), 'vesk_set_plate_mt', 'array_demo.png');

Ne = 64; pitch = 0.3;             % elements and their pitch (mm)
a = 0.25; b = 5;                  % element sides along x and y (mm)
E = [((0:Ne-1)' - (Ne - 1) / 2) * pitch, zeros(Ne, 2)];
F = 30; theta = 15;               % focus depth (mm) and steering angle (degrees)
dx = 0.05; dy = 0.05;             % surface steps (mm)
dt = 0.01; nt = 4000;             % time step (us) and samples
cp = 1500;                        % sound speed (m/s)

x = -10:0.5:25; z = 5:0.5:50;
[X, Z] = meshgrid(x, z);
Ro = [X(:) zeros(numel(X), 1) Z(:)];
delay = Z(:) * 1000 / cp - 5;     % each window opens 5 us before the depth's arrival
cpus = nproc();

tic;
H = vesk_set_plate_mt(Ro, [a b], E, [dx dy dt nt], delay, [1 cp 0], 'x', F, 'x', [theta 0], ...
                      'off', [], 0, cpus, 'ignore');
seconds = toc;
peak = reshape(max(H), size(X));
[~, at] = max(peak(:));
printf('%d elements, %d points, %d threads: %.1f s\n', Ne, rows(Ro), cpus, seconds);
printf('largest SIR peak at x = %.1f mm, z = %.1f mm (range %.1f mm at %.1f degrees)\n', X(at), Z(at), ...
       hypot(X(at), Z(at)), atan2(X(at), Z(at)) * 180 / pi);

warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
f = figure('visible', 'off');
imagesc(x, z, 20 * log10(peak / max(peak(:))), [-30 0]);
colormap(hot);
cb = colorbar;
ylabel(cb, 'SIR peak (dB re the largest)');
hold on;
r = F * cosd(theta)^2;
plot(r * sind(theta), r * cosd(theta), 'c+', 'markersize', 12, 'linewidth', 2);
% The steered axis from the array's centre, drawn where the grid is.
plot(z([1 end]) * tand(theta), z([1 end]), 'c--');
hold off;
xlabel('x (mm)');
ylabel('z (mm)');
axis image;
% The grid starts at z = 5 mm (closer points, in the elements' near field,
% are left out): the axes show the grid alone.
axis([x(1) x(end) z(1) z(end)]);
title(sprintf('%d-element array, focus %g mm, steered %g deg; grid z = %g to %g mm', Ne, F, theta, z(1), z(end)));
% A caption below the axes says what the cyan marks are (a legend box cannot
% be read over this image with the gnuplot toolkit).
text(0, -0.1, sprintf('cyan +: expected focus, range %.1f mm; dashed: the steered axis (%g deg)', r, theta), ...
     'units', 'normalized', 'verticalalignment', 'top');
print(f, png, '-dpng');
printf('image saved to %s\n', png);
