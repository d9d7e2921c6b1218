## [S, t0] = vesk_echo(Rs, amp, tx, rx, v, dt, [rho0 cp alpha], cpus, window)
## s = sum of amp rho0 / (2 cp^2) (D^3 v * h_tx * h_rx), the SIRs the SIR plug-ins' own output.

%!function R = echo_reference (Rs, amp, E, tau, w, v, dt, cp, rho0, nt)
%!  ## From the SIR plug-ins and conv, as a user writes it, on the axis k dt
%!  ## from 0: tx focused at 15 mm, each rx element alone with its delay and weight.
%!  dts = dt * 1e-6;
%!  d3 = v; for k = 1:3, d3 = diff([0 d3]) / dts; end
%!  R = zeros(nt, rows(E));
%!  for i = 1:rows(Rs)
%!    ht = vesk_set_plate(Rs(i,:), [0.25 3], E, [0.03 0.03 dt nt], 0, [1 cp 0], 'x', 15, 'off', [0 0], 'off', [], 0);
%!    for j = 1:rows(E)
%!      hr = vesk_set_plate(Rs(i,:), [0.25 3], E(j,:), [0.03 0.03 dt nt], 0, [1 cp 0], 'ud', tau(j), 'off', [0 0], 'ud', w(j), 0);
%!      s = amp(i) * rho0 / (2 * cp^2) * conv(conv(d3, ht.') * dts, hr.') * dts;
%!      R(:, j) += s(1:nt).';
%!    end
%!  end
%!endfunction

%!shared dt, cp, rho0, v, E, tau, w, tx, rx, Rs, amp, R
%! dt = 0.01; cp = 1500; rho0 = 1000;
%! v = sin(2*pi*5*(0:39)*dt);
%! E = vesk_layout_linear(6, 0.3);
%! tau = [0 0.05 0.1 0.12 0.03 0.2]; w = [1 0.5 0.8 1 0.3 0.9];
%! tx = vesk_aperture('set_plate', [0.03 0.03], [0.25 3], E, 'x', 15, 'off', [0 0], 'off', [], 0);
%! rx = vesk_aperture('set_plate', [0.03 0.03], [0.25 3], E, 'ud', tau, 'off', [0 0], 'ud', w, 0);
%! rx.each = true;
%! Rs = [0 0 15; 1 0.5 18; -2 0 12; 0.5 -0.3 14];
%! amp = [1 -0.5 2 0.7];
%! R = echo_reference (Rs, amp, E, tau, w, v, dt, cp, rho0, 2600);

%!test
%! ## rx.each: one column per element, equal to the sum from two SIR calls and conv
%! [S, t0] = vesk_echo(Rs, amp, tx, rx, v, dt, [rho0 cp 0]);
%! assert(columns(S) == 6);
%! k0 = round(t0 / dt);
%! assert(abs(t0 - k0 * dt) < 1e-9);
%! assert(all(all(R(1:k0, :) == 0)) && all(all(R(k0 + rows(S) + 1:end, :) == 0)));
%! ref = R(k0 + (1:rows(S)), :);
%! assert(S, ref, 1e-10 * max(abs(ref(:))));

%!test
%! ## the same, bit for bit, for every thread count (blocks of scatterers summed in block order)
%! Rm = [linspace(-3, 3, 70)' zeros(70, 1) linspace(10, 20, 70)'];
%! [S1, t1] = vesk_echo(Rm, 1, tx, rx, v, dt, [rho0 cp 0], 1);
%! for c = [2 3 7 64]
%!   [Sc, tc] = vesk_echo(Rm, 1, tx, rx, v, dt, [rho0 cp 0], c);
%!   assert(isequal(S1, Sc) && t1 == tc);
%! end

%!test
%! ## without rx.each one column: rx with its own delays and weights, the sum of the elements' columns
%! [S1, t1] = vesk_echo(Rs, amp, tx, rmfield(rx, 'each'), v, dt, [rho0 cp 0], 2);
%! [S0, t2] = vesk_echo(Rs, amp, tx, setfield(rx, 'each', false), v, dt, [rho0 cp 0], 2);
%! assert(isequal(S1, S0) && t1 == t2 && columns(S1) == 1);
%! k0 = round(t1 / dt);
%! ref = sum(R(k0 + (1:rows(S1)), :), 2);
%! assert(S1, ref, 1e-10 * max(abs(ref)));

%!test
%! ## rx.each of every array kind: the columns add up to rx as a whole
%! E4 = vesk_layout_linear(4, 0.5);
%! arrays = {
%!   vesk_aperture('set_disc', [0.05 0.05], 0.2, E4, 'x', 15, 'x', [10 0], 'triangle', [], 0);
%!   vesk_aperture('set_tube_out', [0.05 0.05], [0.4 3 10], E4, 'off', 0, 'off', [0 0], 'ud', [1 2 3 4], 0);
%!   vesk_aperture('set_rings', [0.05 0.05], [1 1.5 2.5 3 4], 'on', 20, 'ud', [1 0.5 0.25 0 0], 0)};
%! d = vesk_aperture('disc', [0.05 0.05], 2);
%! for k = 1:numel(arrays)
%!   [Se, te] = vesk_echo(Rs, amp, d, setfield(arrays{k}, 'each', true), v, dt, [rho0 cp 0], 2, [14 2500]);
%!   [S1, t1] = vesk_echo(Rs, amp, d, arrays{k}, v, dt, [rho0 cp 0], 2, [14 2500]);
%!   assert(te == t1 && columns(Se) == (k < 3) * 4 + (k == 3) * 3);
%!   assert(sum(Se, 2), S1, 1e-12 * max(abs(S1)));
%! end

%!test
%! ## a fixed window [t_start nt]: the same samples, what falls outside dropped; a scalar amp
%! [S, t0] = vesk_echo(Rs, 2, tx, rx, v, dt, [rho0 cp 0], 3, [20 300]);
%! assert(size(S), [300 6]); assert(t0, 20);
%! Ra = echo_reference (Rs, 2 * ones(1, 4), E, tau, w, v, dt, cp, rho0, 2600);
%! ref = Ra(2000 + (1:300), :);
%! assert(S, ref, 1e-10 * max(abs(Ra(:))));

%!test
%! ## the one-column forms of the single transducers: a disc sending, a plate receiving
%! d = vesk_aperture('disc', [0.05 0.05], 2); p = vesk_aperture('plate', [0.05 0.05], [2 3]);
%! dts = dt * 1e-6; d3 = v; for k = 1:3, d3 = diff([0 d3]) / dts; end
%! [S, t0] = vesk_echo([1 0 10; 0 1 12], [1 2], d, p, v, dt, [rho0 cp 0]);
%! ref = zeros(2000, 1);
%! for i = 1:2
%!   r = [1 0 10; 0 1 12](i, :);
%!   ht = vesk_disc(r, 2, [0.05 0.05 dt 2000], 0, [1 cp 0]);
%!   hr = vesk_plate(r, [2 3], [0.05 0.05 dt 2000], 0, [1 cp 0]);
%!   s = i * rho0 / (2 * cp^2) * conv(conv(d3, ht.') * dts, hr.') * dts;
%!   ref += s(1:2000).';
%! end
%! k0 = round(t0 / dt);
%! assert(S, ref(k0 + (1:rows(S))), 1e-10 * max(abs(ref)));

%!test
%! ## empty scatterers give no samples; a window of nt = 0 an empty matrix; a zero amplitude zeros
%! [S, t0] = vesk_echo(zeros(0, 3), 1, tx, rx, v, dt, [rho0 cp 0]);
%! assert(size(S), [0 6]);
%! assert(size(vesk_echo(Rs, amp, tx, rx, v, dt, [rho0 cp 0], 1, [10 0])), [0 6]);
%! assert(size(vesk_echo(zeros(0, 3), 1, tx, rx, v, dt, [rho0 cp 0], 1, [10 5])), [5 6]);
%! assert(all(vesk_echo(Rs, 0, tx, rx, v, dt, [rho0 cp 0])(:) == 0));

%!test
%! ## lossy: finite, and weaker than lossless
%! S0 = vesk_echo(Rs, amp, tx, rx, v, dt, [rho0 cp 0], 2, [15 2000]);
%! S1 = vesk_echo(Rs, amp, tx, rx, v, dt, [rho0 cp 0.5], 2, [15 2000]);
%! assert(all(isfinite(S1(:))) && max(abs(S1(:))) < max(abs(S0(:))));

%!test
%! ## Ctrl-C ends a long call promptly
%! Rm = [zeros(20000, 2) linspace(10, 30, 20000)'];
%! big = vesk_aperture('set_plate', [0.005 0.005], [0.25 3], E, 'x', 15, 'off', [0 0], 'off', [], 0);
%! system (sprintf ("(sleep 0.5; kill -INT %d) &", getpid ()));
%! start = tic ();
%! msg = "";
%! try
%!   vesk_echo(Rm, 1, big, setfield(big, 'each', true), v, dt, [rho0 cp 0], 2);
%! catch e
%!   msg = e.message;
%! end_try_catch
%! took = toc (start);
%! assert (regexp (msg, '^vesk_echo: CTRL-C pressed!\n?$'), 1);
%! assert (took < 2, sprintf ("took %g s", took));

%!error <^vesk_echo: vesk_echo requires 7 to 9 input arguments!$> vesk_echo(Rs, 1, tx, rx, v, dt)
%!error <^vesk_echo: Too many output arguments for vesk_echo!$> [a, b, c] = vesk_echo(Rs, 1, tx, rx, v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 1: the observation points must be finite!$> vesk_echo([0 0 NaN], 1, tx, rx, v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 2 must be a scalar or a vector with a length equal to the number of scatterers!$> vesk_echo(Rs, [1 2], tx, rx, v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 2: amp must be finite!$> vesk_echo(Rs, NaN, tx, rx, v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 5: v must be finite!$> vesk_echo(Rs, 1, tx, rx, [0 Inf], dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 5 must be a vector \(the velocity v, m/s\)!$> vesk_echo(Rs, 1, tx, rx, ones(2), dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 6: dt must be positive and finite!$> vesk_echo(Rs, 1, tx, rx, v, -1, [rho0 cp 0])
%!error <^vesk_echo: Argument 7: rho0 must be positive and finite!$> vesk_echo(Rs, 1, tx, rx, v, dt, [Inf cp 0])
%!error <^vesk_echo: Argument 7: cp must be positive and finite!$> vesk_echo(Rs, 1, tx, rx, v, dt, [rho0 0 0])
%!error <^vesk_echo: Argument 7: alpha must be finite and not negative!$> vesk_echo(Rs, 1, tx, rx, v, dt, [rho0 cp -0.1])
%!error <^vesk_echo: Argument 8 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_echo(Rs, 1, tx, rx, v, dt, [rho0 cp 0], 0)
%!error <^vesk_echo: Argument 9 must be a vector of length 2 \(\[t_start nt\]\)!$> vesk_echo(Rs, 1, tx, rx, v, dt, [rho0 cp 0], 1, 3)
%!error <^vesk_echo: Argument 9: t_start must be finite!$> vesk_echo(Rs, 1, tx, rx, v, dt, [rho0 cp 0], 1, [NaN 3])
%!error <^vesk_echo: Argument 3: unknown aperture kind foo!$> vesk_echo(Rs, 1, struct('kind', 'foo', 'args', {{2}}, 'step', [1 1]), rx, v, dt, [rho0 cp 0])
%!error <^vesk_echo: aperture \(vesk_disc\): Argument 2 must be a scalar!$> vesk_echo(Rs, 1, tx, struct('kind', 'disc', 'args', {{[1 2]}}, 'step', [1 1]), v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 4 must be an aperture \(a 1x1 struct with fields kind, args and step\)!$> vesk_echo(Rs, 1, tx, 3, v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 4: rx.each needs an array aperture \(set_plate, set_disc, set_rings, set_tube_in or set_tube_out\)!$> vesk_echo(Rs, 1, tx, setfield(vesk_aperture('disc', [0.1 0.1], 2), 'each', true), v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 4: rx.each must be true or false!$> vesk_echo(Rs, 1, tx, setfield(rx, 'each', 2), v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 4: rx.each must be true or false!$> vesk_echo(Rs, 1, tx, setfield(rx, 'each', 'yes'), v, dt, [rho0 cp 0])
%!error <^vesk_echo: The automatic window of a scatterer is too long \(give a window \[t_start nt\]\)!$> vesk_echo([0 0 1e12], 1, tx, rx, v, dt, [rho0 cp 0])
%!error <^vesk_echo: Argument 6: dt is too large for the windows of the scatterers!$> vesk_echo(Rs, 1, tx, rx, v, 1e308, [rho0 cp 0])
