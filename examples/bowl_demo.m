% The spatial impulse response of a focused bowl (a concave spherical shell,
% 20 mm across, radius of curvature 40 mm) on its axis, in front of, at and
% beyond its focus: a short table on the console and a plot saved as PNG.
%
%   octave --no-gui examples/bowl_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave, PNG_FILE to bowl_demo.png.
% examples/plate_demo.m runs it too, for its second PNG; it then sets
% toolbox and bowl_png itself.
if ! exist('toolbox', 'var') || ! exist('bowl_png', 'var')
  args = argv();
  toolbox = fullfile(fileparts(mfilename('fullpath')), '..', 'build', 'toolbox', 'octave');
  bowl_png = 'bowl_demo.png';
  if numel(args) >= 1, toolbox = args{1}; end
  if numel(args) >= 2, bowl_png = args{2}; end
  addpath(toolbox);
end

R = 10; Rc = 40;                  % rim radius seen along z, radius of curvature (mm)
h = Rc - sqrt(Rc^2 - R^2);        % depth of the bowl: its rim lies in the plane z = h
dx = 0.05; dy = 0.05;             % element sides (mm)
dt = 0.01; nt = 3200;             % time step (us) and samples
v = 1; cp = 1500;                 % normal velocity and sound speed (m/s)
depths = [20 30 40 50 60];        % points on the axis (mm); the focus is at z = Rc
delay = 12;                       % start of every window (us)
Ro = [zeros(numel(depths), 2) depths'];

[H, err] = vesk_bowl_in_mt(Ro, [R Rc], [dx dy dt nt], delay, [v cp 0], 4, 'warn');
t = delay + (0:nt-1)' * dt;

printf('SIR of a bowl, rim radius %g mm, radius of curvature %g mm, depth %.3f mm (dx = dy = %g mm, dt = %g us)\n', ...
       R, Rc, h, dx, dt);
printf('%10s  %12s  %14s  %13s  %16s\n', 'z (mm)', 'peak (m/s)', 'arrival (smp)', 'duration (us)', 'nonzero samples');
for i = 1:numel(depths)
  nz = find(H(:, i) > 0);
  printf('%10.1f  %12.5g  %14d  %13.3f  %16d\n', depths(i), max(H(:, i)), nz(1) - 1, ...
         (nz(end) - nz(1) + 1) * dt, numel(nz));
end
printf('error status: %d\n', err);

warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
f = figure('visible', 'off');
others = depths != Rc;
plot(t, H(:, others));
hold on;
focus = find(depths == Rc);
[peak, at] = max(H(:, focus));
top = 1.8 * max(max(H(:, others)));  % room for the legend above the plateaus
plot([t(at) t(at)], [0 top], 'k', 'linewidth', 2);
hold off;
ylim([0 top]);
xlim([12 42]);
xlabel('t (us)');
ylabel('v h (m/s), v = 1');
labels = arrayfun(@(z) sprintf('z = %g mm', z), depths(others), 'uniformoutput', false);
labels{end + 1} = sprintf('z = %g mm, the focus: one sample of %.3g m/s', Rc, peak);
legend(labels, 'location', 'north');
title(sprintf('Concave bowl, R = %g mm, Rc = %g mm: points on its axis', R, Rc));
print(f, bowl_png, '-dpng');
printf('plot saved to %s\n', bowl_png);
