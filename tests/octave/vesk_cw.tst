## P = vesk_cw(Ro, ap, f0, [rho0 cp alpha], cpus)
## p = j omega rho0 sum of w dA exp(-j k r - j omega tau) / (2 pi r) over the SIR plug-ins' surface elements.

%!function P = sir_dft (h, t0, dt, f0, rho0)
%!  ## j omega rho0 times the discrete Fourier transform at f0 of an SIR column from t0
%!  w = 2 * pi * f0 * 1e6;
%!  t = (t0 + (0:rows(h) - 1)' * dt) * 1e-6;
%!  P = 1j * w * rho0 * sum(h .* exp(-1j * w * t)) * dt * 1e-6;
%!endfunction

%!shared rho0, cp, f0
%! rho0 = 1000; cp = 1500; f0 = 1;

%!test
%! ## on the axis of a disc against 2 rho0 cp |sin(k (sqrt(z^2 + a^2) - z) / 2)| (and its phase,
%! ## rho0 cp (exp(-j k z) - exp(-j k sqrt(z^2 + a^2)))): at dx = 0.01 mm and a = 5 mm the
%! ## difference is about 1e-4 rho0 cp (the staircase rim of the disc)
%! a = 5; z = [2 5 10 20 40]';
%! P = vesk_cw([zeros(5, 2) z], vesk_aperture('disc', [0.01 0.01], a), f0, [rho0 cp 0], 2);
%! assert(iscomplex(P) && isequal(size(P), [5 1]));
%! k = 2 * pi * f0 * 1e3 / cp;  % per mm
%! R = sqrt(z.^2 + a^2);
%! assert(abs(P), 2 * rho0 * cp * abs(sin(k * (R - z) / 2)), 3e-4 * rho0 * cp);
%! assert(P, rho0 * cp * (exp(-1j * k * z) - exp(-1j * k * R)), 3e-4 * rho0 * cp);

%!test
%! ## against j omega rho0 times the DFT at f0 of the SIR plug-in's output (from its start time):
%! ## the SIR lands each element on the nearest sample, a phase error below omega dt / 2;
%! ## at dt = 1 ns and dx = 0.02 mm the two agree to 1e-6 .. 1.5e-4 of the largest value
%! dt = 0.001; nt = 60000; t0 = 2;
%! Ro = [0 0 10; 1 0.5 15; -2 1 8];
%! E = vesk_layout_linear(6, 0.4);
%! cases = {
%!   'disc',      {3},               @(r) vesk_disc(r, 3, [0.02 0.02 dt nt], t0, [1 cp 0]);
%!   'plate',     {[4 2]},           @(r) vesk_plate(r, [4 2], [0.02 0.02 dt nt], t0, [1 cp 0]);
%!   'strip',     {4},               @(r) vesk_strip(r, 4, [0.02 0.02 dt nt], t0, [1 cp 0]);
%!   'plate_foc', {[4 2], 'xy', 12}, @(r) vesk_plate_foc(r, [4 2], [0.02 0.02 dt nt], t0, [1 cp 0], 'xy', 12);
%!   'disc_foc',  {3, 'x', 12},      @(r) vesk_disc_foc(r, 3, [0.02 0.02 dt nt], t0, [1 cp 0], 'x', 12);
%!   'bowl_in',   {[3 20]},          @(r) vesk_bowl_in(r, [3 20], [0.02 0.02 dt nt], t0, [1 cp 0]);
%!   'tube_out',  {[4 2 10]},        @(r) vesk_tube_out(r, [4 2 10], [0.02 0.02 dt nt], t0, [1 cp 0]);
%!   'set_plate', {[0.3 3], E, 'x', 12, 'x', [10 0], 'triangle', [], 0}, ...
%!       @(r) vesk_set_plate(r, [0.3 3], E, [0.02 0.02 dt nt], t0, [1 cp 0], 'x', 12, 'x', [10 0], 'triangle', [], 0);
%!   'set_disc',  {0.15, E, 'ud', (1:6) * 0.01, 'off', [0 0], 'ud', [1 2 3 3 2 1], 0}, ...
%!       @(r) vesk_set_disc(r, 0.15, E, [0.02 0.02 dt nt], t0, [1 cp 0], 'ud', (1:6) * 0.01, 'off', [0 0], 'ud', [1 2 3 3 2 1], 0);
%!   'set_tube_in', {[0.3 2 10], E, 'off', 0, 'off', [0 0], 'gauss', [], 1}, ...
%!       @(r) vesk_set_tube_in(r, [0.3 2 10], E, [0.02 0.02 dt nt], t0, [1 cp 0], 'off', 0, 'off', [0 0], 'gauss', [], 1)};
%! for c = 1:rows(cases)
%!   ap = vesk_aperture(cases{c, 1}, [0.02 0.02], cases{c, 2}{:});
%!   P = vesk_cw(Ro, ap, f0, [rho0 cp 0], 3);
%!   for i = 1:rows(Ro)
%!     h = cases{c, 3}(Ro(i, :));
%!     assert(h(end) == 0);
%!     Pd = sir_dft(h, t0, dt, f0, rho0);
%!     assert(abs(P(i) - Pd) < 3e-4 * max(abs(P)), sprintf('%s point %d: %g', cases{c, 1}, i, abs(P(i) - Pd) / max(abs(P))));
%!   end
%! end

%!test
%! ## the annular array: the SIR fires each ring trunc(D/dt) + 1 samples late, the CW sum at D;
%! ## with focusing off that is one sample for every ring
%! dt = 0.001; nt = 40000;
%! r = [1 1.5 2.5 3 4];
%! ap = vesk_aperture('set_rings', [0.02 0.02], r, 'off', 0, 'ud', [1 0.5 0.25 0 0], 0);
%! Ro = [0 0 10; 1 0 12];
%! P = vesk_cw(Ro, ap, f0, [rho0 cp 0]);
%! for i = 1:2
%!   h = vesk_set_rings(Ro(i, :), r, [0.02 0.02 dt nt], 0, [1 cp 0], 'off', 0, 'ud', [1 0.5 0.25 0 0], 0);
%!   Pd = sir_dft(h, -dt, dt, f0, rho0);
%!   assert(abs(P(i) - Pd) < 1e-4 * max(abs(P)));
%! end

%!test
%! ## lossy: each term times exp(-alpha_Np r); a small disc far away: all r within 3e-3 mm of z
%! alpha = 0.5; z = 50;
%! ap = vesk_aperture('disc', [0.01 0.01], 0.5);
%! P0 = vesk_cw([0 0 z], ap, 3, [rho0 cp 0]);
%! P1 = vesk_cw([0 0 z], ap, 3, [rho0 cp alpha]);
%! a_np = alpha * 3 * 100 / (20 * log10(e)) / 1000;  % Np/mm
%! assert(P1 / P0, exp(-a_np * z), 1e-5);

%!test
%! ## the same, bit for bit, for every thread count; empty points give an empty result
%! E = vesk_layout_linear(8, 0.3);
%! ap = vesk_aperture('set_plate', [0.05 0.05], [0.25 4], E, 'xy', 20, 'off', [0 0], 'off', [], 0);
%! Ro = [linspace(-5, 5, 17)' zeros(17, 1) 20 * ones(17, 1)];
%! P1 = vesk_cw(Ro, ap, 5, [rho0 cp 0.3], 1);
%! assert(isequal(P1, vesk_cw(Ro, ap, 5, [rho0 cp 0.3], 4)));
%! assert(isempty(vesk_cw(zeros(0, 3), ap, 5, [rho0 cp 0])));

%!test
%! ## Ctrl-C ends a long call promptly
%! ## (seconds of work on one core: a lost interrupt would let it run them)
%! ap = vesk_aperture('plate', [0.0005 0.5], [1e6 1]);
%! system (sprintf ("(sleep 0.5; kill -INT %d) &", getpid ()));
%! start = tic ();
%! msg = "";
%! try
%!   vesk_cw([0 0 10; 1 0 10; 2 0 10], ap, 1, [rho0 cp 0], 2);
%! catch e
%!   msg = e.message;
%! end_try_catch
%! took = toc (start);
%! assert (regexp (msg, '^vesk_cw: CTRL-C pressed!\n?$'), 1);
%! assert (took < 2, sprintf ("took %g s", took));

%!shared ap, Ro
%! ap = vesk_aperture('disc', [0.1 0.1], 2); Ro = [0 0 10];
%!error <^vesk_cw: vesk_cw requires 4 or 5 input arguments!$> vesk_cw(Ro, ap, 1)
%!error <^vesk_cw: Too many output arguments for vesk_cw!$> [a, b] = vesk_cw(Ro, ap, 1, [1000 1500 0])
%!error <^vesk_cw: Argument 1: the observation points must be finite!$> vesk_cw([0 NaN 1], ap, 1, [1000 1500 0])
%!error <^vesk_cw: Argument 3: f0 must be positive and finite!$> vesk_cw(Ro, ap, 0, [1000 1500 0])
%!error <^vesk_cw: Argument 3: f0 must be positive and finite!$> vesk_cw(Ro, ap, -1, [1000 1500 0])
%!error <^vesk_cw: Argument 3: f0 must be positive and finite!$> vesk_cw(Ro, ap, NaN, [1000 1500 0])
%!error <^vesk_cw: Argument 3 must be a scalar!$> vesk_cw(Ro, ap, [1 2], [1000 1500 0])
%!error <^vesk_cw: Argument 4 must be a vector of length 3 \(\[rho0 cp alpha\]\)!$> vesk_cw(Ro, ap, 1, [1000 1500])
%!error <^vesk_cw: Argument 4: rho0 must be positive and finite!$> vesk_cw(Ro, ap, 1, [-1 1500 0])
%!error <^vesk_cw: Argument 4: cp must be positive and finite!$> vesk_cw(Ro, ap, 1, [1000 Inf 0])
%!error <^vesk_cw: Argument 4: alpha must be finite and not negative!$> vesk_cw(Ro, ap, 1, [1000 1500 NaN])
%!error <^vesk_cw: Argument 5 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_cw(Ro, ap, 1, [1000 1500 0], 0)
%!error <^vesk_cw: Argument 2: unknown aperture kind foo!$> vesk_cw(Ro, struct('kind', 'foo', 'args', {{2}}, 'step', [1 1]), 1, [1000 1500 0])
%!error <^vesk_cw: aperture \(vesk_disc\): Argument 2 must be a scalar!$> vesk_cw(Ro, struct('kind', 'disc', 'args', {{[1 2]}}, 'step', [1 1]), 1, [1000 1500 0])
%!error <^vesk_cw: aperture \(vesk_plate\): Argument 3: dx must be positive and finite!$> vesk_cw(Ro, struct('kind', 'plate', 'args', {{[1 2]}}, 'step', [0 1]), 1, [1000 1500 0])
%!error <^vesk_cw: Argument 4: cp is too small for f0 \(the wave number k is not finite\)!$> vesk_cw(Ro, ap, 1, [1000 1e-320 0])
%!error <^vesk_cw: Argument 4: cp is too small for the aperture's delays!$> vesk_cw(Ro, vesk_aperture('plate_foc', [0.1 0.1], [2 2], 'x', 20), 1e-310, [1000 1e-310 0])
%!error <^vesk_cw: Argument 3: f0 is too large for the travel times \(phases beyond 1e12 rad\)!$> vesk_cw([0 0 1e6], ap, 1e6, [1000 1500 0])
