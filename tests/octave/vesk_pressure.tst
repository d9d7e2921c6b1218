## [P, t0] = vesk_pressure(Ro, ap, v, dt, [rho0 cp alpha], cpus, window)
## p = rho0 (D v * h), h the SIR plug-in's own output from the column's start.

%!shared ap, v, dt, rho0, cp, Ro
%! ap = vesk_aperture('disc', [0.02 0.02], 2);
%! dt = 0.01; cp = 1500; rho0 = 1000;
%! v = sin(2*pi*5*(0:39)*dt);
%! Ro = [0 0 10; 1 0 20; 3 2 15; -4 1 8];

%!test
%! ## equal to rho0 (D v * h) from vesk_disc, automatic windows, 1 and 3 threads
%! [P, t0] = vesk_pressure(Ro, ap, v, dt, [rho0 cp 0]);
%! [P3, t03] = vesk_pressure(Ro, ap, v, dt, [rho0 cp 0], 3);
%! assert(isequal(P, P3) && isequal(t0, t03));
%! nt = rows(P);
%! dv = diff([0 v]) / (dt * 1e-6);
%! for i = 1:rows(Ro)
%!   h = vesk_disc(Ro(i,:), 2, [0.02 0.02 dt nt], t0(i), [1 cp 0], 'ignore');
%!   p = rho0 * dt * 1e-6 * conv(dv, h.');
%!   assert(P(:, i), p(1:nt).', 1e-12 * max(abs(p)));
%!   ## the window starts before the first arrival and holds the whole response
%!   assert(h(1) == 0 && P(end, i) == 0);
%! end

%!test
%! ## a fixed window sees the response before its start; outside is dropped
%! w = [12 100];
%! [P, t0] = vesk_pressure(Ro, ap, v, dt, [rho0 cp 0], 2, w);
%! assert(size(P), [100 4]); assert(t0, repmat(12, 1, 4));
%! L = numel(v);
%! dv = diff([0 v]) / (dt * 1e-6);
%! for i = 1:rows(Ro)
%!   h = vesk_disc(Ro(i,:), 2, [0.02 0.02 dt 100 + L - 1], 12 - (L - 1) * dt, [1 cp 0], 'ignore');
%!   p = rho0 * dt * 1e-6 * conv(dv, h.');
%!   assert(P(:, i), p(L:L + 99).', 1e-12 * max(abs(p)) + 1e-300);
%! end

%!test
%! ## on the axis of a disc against rho0 cp (v(t - z/cp) - v(t - sqrt(z^2 + a^2)/cp)):
%! ## at dx = 0.01 mm the difference is within one sample's change of v
%! ## (each surface element lands on the nearest sample), 2 pi f0 dt max|v|
%! z = 10; a = 2; f0 = 1;
%! n = round(2 / (f0 * dt)); vv = sin(2*pi*f0*(0:n-1)*dt);
%! [P, t0] = vesk_pressure([0 0 z], vesk_aperture('disc', [0.01 0.01], a), vv, dt, [rho0 cp 0]);
%! t = t0 + (0:rows(P)-1) * dt;
%! vf = @(tt) interp1((0:n-1) * dt, vv, tt, 'linear', 0);
%! pc = rho0 * cp * (vf(t - z / cp * 1000) - vf(t - sqrt(z^2 + a^2) / cp * 1000));
%! assert(max(abs(P(:).' - pc)) < 1.1 * 2 * pi * f0 * dt * rho0 * cp);

%!test
%! ## a focused array: the automatic windows hold every element's delayed arrival
%! E = vesk_layout_linear(8, 0.3);
%! arr = vesk_aperture('set_plate', [0.02 0.02], [0.25 4], E, 'xy', 20, 'x', [10 0], 'off', ones(8, 1), 0);
%! R = [0 0 20; 3 0 15; -2 1 30];
%! [P, t0] = vesk_pressure(R, arr, v, dt, [rho0 cp 0], 2);
%! nt = rows(P);
%! dv = diff([0 v]) / (dt * 1e-6);
%! for i = 1:rows(R)
%!   h = vesk_set_plate(R(i,:), [0.25 4], E, [0.02 0.02 dt nt + 200], t0(i) - 100 * dt, [1 cp 0], ...
%!                      'xy', 20, 'x', [10 0], 'off', ones(8, 1), 0, 'ignore');
%!   assert(all(h(1:100) == 0) && all(h(nt + 101:end) == 0));
%!   p = rho0 * dt * 1e-6 * conv(dv, h(101:end).');
%!   assert(P(:, i), p(1:nt).', 1e-12 * max(abs(p)));
%! end

%!test
%! ## empty inputs give empty results; nt = 0 an empty matrix
%! [P, t0] = vesk_pressure(zeros(0, 3), ap, v, dt, [rho0 cp 0]);
%! assert(size(P, 2) == 0 && isempty(t0));
%! assert(size(vesk_pressure(Ro, ap, v, dt, [rho0 cp 0], 1, [0 0])), [0 4]);

%!test
%! ## layouts
%! assert(vesk_layout_linear(3, 0.5), [-0.5 0 0; 0 0 0; 0.5 0 0]);
%! assert(vesk_layout_matrix(2, 2, 1, 2), [-0.5 -1 0; 0.5 -1 0; -0.5 1 0; 0.5 1 0]);
%! s = vesk_aperture('plate', [0.1 0.1], [2 3]);
%! assert(s.kind, 'plate'); assert(s.args, {[2 3]}); assert(s.step, [0.1 0.1]);

%!error <^vesk_pressure: vesk_pressure requires 5 to 7 input arguments!$> vesk_pressure(Ro, ap, v, dt)
%!error <^vesk_pressure: Too many output arguments for vesk_pressure!$> [a, b, c] = vesk_pressure(Ro, ap, v, dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 1: the observation points must be finite!$> vesk_pressure([0 0 NaN], ap, v, dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 3: v must be finite!$> vesk_pressure(Ro, ap, [0 Inf], dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 3 must be a vector \(the velocity v, m/s\)!$> vesk_pressure(Ro, ap, ones(2), dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 4: dt must be positive and finite!$> vesk_pressure(Ro, ap, v, 0, [rho0 cp 0])
%!error <^vesk_pressure: Argument 5: rho0 must be positive and finite!$> vesk_pressure(Ro, ap, v, dt, [NaN cp 0])
%!error <^vesk_pressure: Argument 5: rho0 must be positive and finite!$> vesk_pressure(Ro, ap, v, dt, [0 cp 0])
%!error <^vesk_pressure: Argument 5: cp must be positive and finite!$> vesk_pressure(Ro, ap, v, dt, [rho0 -1 0])
%!error <^vesk_pressure: Argument 5: alpha must be finite and not negative!$> vesk_pressure(Ro, ap, v, dt, [rho0 cp -1])
%!error <^vesk_pressure: Argument 6 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_pressure(Ro, ap, v, dt, [rho0 cp 0], 0)
%!error <^vesk_pressure: Argument 7 must be a vector of length 2 \(\[t_start nt\]\)!$> vesk_pressure(Ro, ap, v, dt, [rho0 cp 0], 1, 3)
%!error <^vesk_pressure: Argument 7: t_start must be finite!$> vesk_pressure(Ro, ap, v, dt, [rho0 cp 0], 1, [NaN 3])
%!error <^vesk_pressure: Argument 2 must be an aperture \(a 1x1 struct with fields kind, args and step\)!$> vesk_pressure(Ro, 3, v, dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 2: the aperture has no field step!$> vesk_pressure(Ro, struct('kind', 'disc', 'args', {{2}}), v, dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 2: unknown aperture kind foo!$> vesk_pressure(Ro, struct('kind', 'foo', 'args', {{2}}, 'step', [1 1]), v, dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 2: the aperture's kind must be a string!$> vesk_pressure(Ro, struct('kind', 1, 'args', {{2}}, 'step', [1 1]), v, dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 2: the aperture's args must be a cell array!$> vesk_pressure(Ro, struct('kind', 'disc', 'args', 2, 'step', [1 1]), v, dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 2: the aperture's args must hold 1 values for kind disc!$> vesk_pressure(Ro, struct('kind', 'disc', 'args', {{2, 3}}, 'step', [1 1]), v, dt, [rho0 cp 0])
%!error <^vesk_pressure: Argument 2: the aperture's step must be a vector of length 2 \(\[dx dy\]\)!$> vesk_pressure(Ro, struct('kind', 'disc', 'args', {{2}}, 'step', 1), v, dt, [rho0 cp 0])
%!error <^vesk_pressure: aperture \(vesk_disc\): Argument 2 must be a scalar!$> vesk_pressure(Ro, struct('kind', 'disc', 'args', {{[1 2]}}, 'step', [1 1]), v, dt, [rho0 cp 0])
%!error <^vesk_pressure: aperture \(vesk_plate_foc\): Unknown focusing method!$> vesk_pressure(Ro, struct('kind', 'plate_foc', 'args', {{[1 2], 'zz', 3}}, 'step', [1 1]), v, dt, [rho0 cp 0])
%!error <^vesk_aperture: aperture \(vesk_set_plate\): Argument 3  must a \(number of array elements\) x 3 matrix!$> vesk_aperture('set_plate', [0.1 0.1], [1 1], ones(2, 2), 'off', 0, 'off', [0 0], 'off', 1, 0)
%!error <^vesk_aperture: Unknown aperture kind foo!$> vesk_aperture('foo', [1 1])
%!error <^vesk_aperture: vesk_aperture requires 2 to 11 input arguments!$> vesk_aperture(1)
%!error <^vesk_aperture: Kind disc takes 1 argument\(s\) after the step!$> vesk_aperture('disc', [1 1])
%!error <^vesk_layout_linear: Argument 1: N must be a whole number from 0 to 1e7!$> vesk_layout_linear(1.5, 1)
%!error <^vesk_layout_matrix: Argument 3: px must be finite!$> vesk_layout_matrix(1, 1, NaN, 1)
%!error <^vesk_layout_linear: Argument 2: the pitch is too large for N elements!$> vesk_layout_linear(7, 1e308)
%!error <^vesk_layout_matrix: Argument 4: the pitch is too large for Ny elements!$> vesk_layout_matrix(1, 64, 1, -1e308)
%!error <^vesk_pressure: Argument 4: dt is too large!$> vesk_pressure(Ro, ap, v, 1e308, [rho0 cp 0])
