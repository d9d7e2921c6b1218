% The spatial impulse response of a 10 x 10 mm piston at a few points on and
% off its axis, lossless and in a lossy medium: a short table on the console
% and a plot saved as PNG.
%
%   octave-cli examples/plate_demo.m [TOOLBOX_DIR [PNG_FILE]]
%
% TOOLBOX_DIR defaults to build/toolbox/octave (beside examples/), PNG_FILE
% to plate_demo.png; ".png" is added to a PNG_FILE without it. Called by name
% from a session or another script (after `pkg load vesk`), it uses what is
% on the path and writes plate_demo.png into the current folder. The values
% of H are v times the SIR, in (m/s)^2.
here = fileparts(mfilename('fullpath'));
% Arguments, the path to vesk and the PNG name: private/example_setup.m
% (its folder on the path, so that a run as the program finds it too).
addpath(fileparts(mfilename('fullpath')));
png = example_setup(mfilename('fullpath'), 'vesk_plate', 'plate_demo.png');

a = 10; b = 10;                   % piston sides (mm)
dx = 0.05; dy = 0.05;             % element sides (mm)
dt = 0.025; nt = 600;             % time step (us) and samples
v = 1; cp = 1500;                 % normal velocity and sound speed (m/s)
alpha = 0.5;                      % attenuation of the lossy medium (dB/(cm MHz))
Ro = [0 0 50; 2.5 0 50; 5 0 50; 7.5 0 50; 5 5 50];
delay = 32;                       % start of every window (us)

[H, err] = vesk_plate(Ro, [a b], [dx dy dt nt], delay, [v cp 0], 'warn');
HL = vesk_plate(Ro, [a b], [dx dy dt nt], delay, [v cp alpha], 'warn');
t = delay + (0:nt-1)' * dt;

printf('SIR of a %g x %g mm piston (dx = dy = %g mm, dt = %g us), cp = %g m/s\n', a, b, dx, dt, cp);
printf('%18s  %14s  %14s  %13s  %14s\n', 'point (mm)', 'peak ((m/s)^2)', 'arrival (smp)', 'duration (us)', 'lossy peak');
for i = 1:rows(Ro)
  nz = find(H(:, i) > 0);
  printf('(%4.1f,%4.1f,%5.1f)  %14.5g  %14d  %13.3f  %14.5g\n', Ro(i, :), max(H(:, i)), nz(1) - 1, ...
         (nz(end) - nz(1) + 1) * dt, max(HL(:, i)));
end
printf('error status: %d\n', err);

warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
f = figure('visible', 'off');
plot(t, H(:, [1 3 4]), t, HL(:, 1), 'k');
xlim([33 36]);
xlabel('t (us)');
ylabel('v h ((m/s)^2), v = 1 m/s');
legend('on axis', 'x = 5 mm (edge)', 'x = 7.5 mm (outside)', 'on axis, 0.5 dB/(cm MHz)');
title('Rectangular piston 10 x 10 mm, points at z = 50 mm');
print(f, png, '-dpng');
printf('plot saved to %s\n', png);

% The second figure: a focused bowl on its axis (examples/bowl_demo.m).
% bowl_demo_png tells it where its PNG goes (it clears the name).
[folder, name] = fileparts(png);
bowl_demo_png = fullfile(folder, [name '_bowl.png']);
source(fullfile(here, 'bowl_demo.m'));
