% The field of a 64-element linear array focused at 30 mm and steered by 15
% degrees: the peak of the SIR on a grid of points in the x-z plane, saved
% as a PNG image with axes in mm, and the place of the field's maximum on
% the console.
%
%   octave --no-gui examples/array_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave, PNG_FILE to array_demo.png.
%
% The focusing law delays the elements so that their wavelets meet at depth
% F on the axis, and the steering law adds a delay growing linearly across
% the array; together (to second order in the element position) they meet
% on the line at 15 degrees, at a range of about F cos^2(15 deg) = 28 mm.
args = argv();
here = fileparts(mfilename('fullpath'));
toolbox = fullfile(here, '..', 'build', 'toolbox', 'octave');
png = 'array_demo.png';
if numel(args) >= 1, toolbox = args{1}; end
if numel(args) >= 2, png = args{2}; end
addpath(toolbox);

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
colorbar;
hold on;
r = F * cosd(theta)^2;
plot(r * sind(theta), r * cosd(theta), 'c+', 'markersize', 12, 'linewidth', 2);
plot([0 50 * sind(theta)], [0 50 * cosd(theta)], 'c--');
xlabel('x (mm)');
ylabel('z (mm)');
axis image;
title(sprintf('%d-element array, focus %g mm, steered %g deg: SIR peak (dB)', Ne, F, theta));
print(f, png, '-dpng');
printf('image saved to %s\n', png);
