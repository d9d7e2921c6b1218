% The spatial impulse response of a focused bowl (a concave spherical shell,
% 20 mm across, radius of curvature 40 mm) on its axis, in front of, at and
% beyond its focus: a short table on the console and a plot saved as PNG.
%
%   octave-cli examples/bowl_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave (beside examples/), PNG_FILE
% to bowl_demo.png; ".png" is added to a PNG_FILE without it. Called by name
% from a session or another script (after `pkg load vesk`), it uses what is
% on the path and writes bowl_demo.png into the current folder.
% examples/plate_demo.m runs it too, for its second PNG, whose name it puts
% into bowl_demo_png. The values of H are v times the SIR, in (m/s)^2.

% Arguments, the path to vesk and the PNG name: private/example_setup.m
% (its folder on the path, so that a run as the program finds it too).
addpath(fileparts(mfilename('fullpath')));
png = 'bowl_demo.png';
if exist('bowl_demo_png', 'var')
  png = bowl_demo_png;   % from plate_demo; cleared, so that a later run has its default
  clear bowl_demo_png;
end
png = example_setup(mfilename('fullpath'), 'vesk_bowl_in_mt', png);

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
printf('%10s  %14s  %14s  %13s  %16s\n', 'z (mm)', 'peak ((m/s)^2)', 'arrival (smp)', 'duration (us)', 'nonzero samples');
for i = 1:numel(depths)
  nz = find(H(:, i) > 0);
  printf('%10.1f  %14.5g  %14d  %13.3f  %16d\n', depths(i), max(H(:, i)), nz(1) - 1, ...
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
% At the focus every element's wavelet arrives at once: one sample far above
% the others, drawn as a line to the top of the plot and labelled beside it.
top = 1.3 * max(max(H(:, others)));
plot([t(at) t(at)], [0 top], 'k', 'linewidth', 2);
text(t(at) + 0.4, 0.93 * top, sprintf('one sample of %.3g (m/s)^2', peak));
hold off;
ylim([0 top]);
xlim([12 42]);
xlabel('t (us)');
ylabel('v h ((m/s)^2), v = 1 m/s');
labels = arrayfun(@(z) sprintf('z = %g mm', z), depths(others), 'uniformoutput', false);
labels{end + 1} = sprintf('z = %g mm (focus)', Rc);
% Outside the axes, clear of the traces and of the focus line.
legend(labels, 'location', 'eastoutside');
title(sprintf('Concave bowl, R = %g mm, Rc = %g mm: points on its axis', R, Rc));
print(f, png, '-dpng');
printf('plot saved to %s\n', png);
