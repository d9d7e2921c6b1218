% vesk_echo against the same result computed in Octave from vesk's own SIR
% plug-ins and conv, the way a user writes it today: the transmit SIRs of
% every scatterer in one vesk_set_plate_mt call, the SIRs of each receive
% element alone in one call per element (its own focusing delay as 'ud'),
% then per scatterer and element conv(conv(D^3 v, h_tx), h_rx) on the
% columns' nonzero spans, added at their offsets. 64-element linear array
% (pitch 0.3 mm, elements 0.25 x 5 mm, dx = dy = 0.05 mm), transmit focused
% at 30 mm, receive rx.each, 2-cycle 5 MHz pulse, dt 0.01 us; Ns scatterers
% in x from -10 to 10 mm, z from 20 to 40 mm (bench/fields_bench.cpp takes
% 10^4). Prints both times, the ratio and the largest difference.
%
%   octave --no-gui --norc bench/octave/echo_bench.m [TOOLBOX_DIR [NS [THREADS]]]
args = argv();
here = fileparts(mfilename('fullpath'));
toolbox = fullfile(here, '..', '..', 'build', 'toolbox', 'octave');
Ns = 10000; threads = nproc();
if numel(args) >= 1, toolbox = args{1}; end
if numel(args) >= 2, Ns = str2double(args{2}); end
if numel(args) >= 3, threads = str2double(args{3}); end
addpath(toolbox);

dt = 0.01; cp = 1540; rho0 = 1000; dts = dt * 1e-6;
v = sin(2*pi*5*(0:39)*dt);
E = vesk_layout_linear(64, 0.3);
rand('seed', 21);
Rs = [rand(Ns, 1) * 20 - 10, zeros(Ns, 1), 20 + 20 * rand(Ns, 1)];
amp = 2 * rand(Ns, 1) - 1;
args_tx = {[0.25 5], E, 'x', 30, 'off', [0 0], 'off', [], 0};
tx = vesk_aperture('set_plate', [0.05 0.05], args_tx{:});
rx = tx; rx.each = true;

tic; [S, t0] = vesk_echo(Rs, amp, tx, rx, v, dt, [rho0 cp 0], threads); t_echo = toc;

tic;
nt = round(t0 / dt) + rows(S);
d3 = v; for k = 1:3, d3 = diff([0 d3]) / dts; end
Ht = vesk_set_plate_mt(Rs, [0.25 5], E, [0.05 0.05 dt nt], 0, [1 cp 0], 'x', 30, 'off', [0 0], 'off', [], 0, threads);
% each element's own focusing delay: the array's law at its centre
tau = 1000 * (sqrt(30^2 + max(abs(E(:, 1)))^2) - sqrt(30^2 + E(:, 1).^2)) / cp;
Q = cell(Ns, 1); q0 = zeros(Ns, 1);
for i = 1:Ns
  nz = find(Ht(:, i));
  if isempty(nz), continue; end
  Q{i} = amp(i) * rho0 / (2 * cp^2) * conv(d3(:), Ht(nz(1):nz(end), i)) * dts * dts;
  q0(i) = nz(1);
end
R = zeros(nt, 64);
for j = 1:64
  Hr = vesk_set_plate_mt(Rs, [0.25 5], E(j, :), [0.05 0.05 dt nt], 0, [1 cp 0], 'ud', tau(j), 'off', [0 0], 'off', [], 0, threads);
  for i = 1:Ns
    nz = find(Hr(:, i));
    if isempty(nz) || isempty(Q{i}), continue; end
    s = conv(Q{i}, Hr(nz(1):nz(end), i));
    first = q0(i) + nz(1) - 1;      % 1-based row of s(1) on the axis from 0
    last = min(nt, first + numel(s) - 1);
    R(first:last, j) += s(1:last - first + 1);
  end
end
t_octave = toc;

ref = R(round(t0 / dt) + (1:rows(S)), :);
printf('vesk_echo, %d scatterers x 64 elements, %d threads: %.3f s (%.0f scatterers/s)\n', Ns, threads, t_echo, Ns / t_echo);
printf('Octave from the SIR plug-ins and conv (%d threads for the SIRs): %.3f s\n', threads, t_octave);
printf('ratio %.1f, largest difference %.3g of the largest value\n', t_octave / t_echo, max(abs(S(:) - ref(:))) / max(abs(ref(:))));
