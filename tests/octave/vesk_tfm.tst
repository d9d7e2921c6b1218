%% vesk_tfm in GNU Octave:
%%   I = vesk_tfm(D, Etx, Erx, dt, t0, cp, Ri, opts)

%!function v = sample_at (a, s)
%!  nt = numel (a);
%!  if (! (s >= 0 && s <= nt - 1))
%!    v = 0;
%!  else
%!    k = floor (s);
%!    if (k == nt - 1)
%!      v = a(k + 1);
%!    else
%!      f = s - k;
%!      v = (1 - f) * a(k + 1) + f * a(k + 2);
%!    end
%!  end
%!endfunction

%!function w = weight (o, x, z, xe, lo, hi)
%!  if (isfield (o, 'fnumber'))
%!    c = x; h = z / (2 * o.fnumber);
%!  else
%!    c = (lo + hi) / 2; h = (hi - lo) / 2;
%!  end
%!  if (abs (xe - c) > h)
%!    w = 0; return;
%!  end
%!  u = 0;
%!  if (h > 0) u = abs (xe - c) / h; end
%!  w = 1;
%!  if (isfield (o, 'window') && strcmp (o.window, 'hann'))
%!    w = (1 + cos (pi * u)) / 2;
%!  elseif (isfield (o, 'window') && strcmp (o.window, 'tukey'))
%!    r = 0.5;
%!    if (isfield (o, 'ratio')) r = o.ratio; end
%!    if (u > 1 - r) w = (1 + cos (pi * (u - 1 + r) / r)) / 2; end
%!  end
%!endfunction

%!function I = tfm_loop (D, tx, rx, dt, t0, cp, P, o)
%!  I = zeros (rows (P), 1);
%!  for i = 1:rows (P)
%!    for t = 1:rows (tx)
%!      for r = 1:rows (rx)
%!        w = weight (o, P(i,1), P(i,3), tx(t,1), min (tx(:,1)), max (tx(:,1))) ...
%!            * weight (o, P(i,1), P(i,3), rx(r,1), min (rx(:,1)), max (rx(:,1)));
%!        tau = (norm (P(i,:) - tx(t,:)) + norm (P(i,:) - rx(r,:))) * 1000 / cp;
%!        I(i) += w * sample_at (D(:, r, t), (tau - t0) / dt);
%!      end
%!    end
%!  end
%!endfunction

%!function [D, tx, rx, P] = small_case ()
%!  D = reshape (sin (0.3 + 0.731 * (0:220*4*5-1)), 220, 4, 5);
%!  tx = [((0:4)' - 2) * 0.9, zeros(5, 2)];
%!  rx = [((0:3)' - 1.5) * 1.3, zeros(4, 1), 0.2 * ones(4, 1)];
%!  [X, Z] = meshgrid (-3:0.75:3, 1.5:0.55:9.75);
%!  P = [X(:) 0.1 * X(:) Z(:)];
%!endfunction

%!test
%! ## The plain loop for every aperture and window, on any number of threads.
%! [D, tx, rx, P] = small_case ();
%! cases = {struct(), struct('fnumber', 1.5), struct('fnumber', 1, 'window', 'hann'), ...
%!          struct('fnumber', 2, 'window', 'tukey', 'ratio', 0.3), struct('window', 'hann'), ...
%!          struct('window', 'tukey', 'ratio', 0), struct('fnumber', 0.8, 'window', 'tukey', 'ratio', 1), ...
%!          struct('window', 'tukey')};
%! for c = 1:numel (cases)
%!   o = cases{c};
%!   want = tfm_loop (D, tx, rx, 0.05, 2.5, 1480, P, o);
%!   assert (max (abs (want)) > 0.5);
%!   got = vesk_tfm (D, tx, rx, 0.05, 2.5, 1480, P, o);
%!   assert (size (got), [rows(P) 1]);
%!   assert (got, want, 1e-12 * max (abs (want)));
%!   o.cpus = 3;
%!   assert (vesk_tfm (D, tx, rx, 0.05, 2.5, 1480, P, o), got);
%!   o.cpus = 1;
%!   assert (vesk_tfm (D, tx, rx, 0.05, 2.5, 1480, P, o), got);
%! end

%!test
%! ## Linear interpolation, the last sample itself, zero outside the record:
%! ## one element, cp = 1000 and dt = 1, so depth z echoes at sample 2 z - t0.
%! D = 1 + (0:9)'.^2;
%! zt = [3 0 37; 1.25 0 7.5; 1.1 0 6; 4.5 0 82; 4.75 0 0; 0.25 1 0; 0.5 1 1];
%! for k = 1:rows (zt)
%!   assert (vesk_tfm (D, [0 0 0], [0 0 0], 1, zt(k,2), 1000, [0 0 zt(k,1)]), zt(k,3), 1e-12);
%! end

%!test
%! ## The f-number aperture: the elements within z / (2 F) of x, the edge in.
%! E = [(-4:4)' zeros(9, 2)];
%! D = ones (400, 9, 9);
%! c = [0 4 1 5; 0 4 2 3; 0 3.999 2 1; 2 8 1 7; 0 40 10 5; 4 4 1 3];
%! for k = 1:rows (c)
%!   assert (vesk_tfm (D, E, E, 0.2, 0, 1500, [c(k,1) 0 c(k,2)], struct ('fnumber', c(k,3))), c(k,4)^2);
%! end

%!test
%! ## The envelope: the magnitude of the analytic signal along each depth line.
%! [D, tx, rx, P] = small_case ();
%! o = struct ('fnumber', 1.2, 'window', 'hann');
%! raw = reshape (vesk_tfm (D, tx, rx, 0.05, 2.5, 1480, P, o), 16, []);
%! n = 16; h = [1; 2 * ones(n/2 - 1, 1); 1; zeros(n/2 - 1, 1)];
%! want = abs (ifft (fft (raw) .* h));
%! o.envelope = true;
%! got = vesk_tfm (D, tx, rx, 0.05, 2.5, 1480, P, o);
%! assert (got, want(:), 1e-12 * max (want(:)));
%! o.envelope = 1;
%! assert (vesk_tfm (D, tx, rx, 0.05, 2.5, 1480, P, o), got);

%!test
%! ## A point scatterer: pulses at the two-way times through it; the image
%! ## peaks at it within one image step.
%! dt = 0.02; cp = 1500; t0 = 10; n = 16; S = [1.3 0 17.4];
%! E = [((0:n-1)' - (n-1)/2) * 0.5, zeros(n, 2)];
%! r = sqrt (sum ((E - S).^2, 2)) * 1000 / cp;
%! t = t0 + (0:1499)' * dt;
%! u = t - reshape (r, 1, n) - reshape (r, 1, 1, n);
%! D = cos (2 * pi * 5 * u) .* exp (-(u / 0.08).^2);
%! [X, Z] = meshgrid (-1:0.1:4, 15:0.1:20);
%! P = [X(:) zeros(numel (X), 1) Z(:)];
%! for envelope = [false true]
%!   [~, at] = max (vesk_tfm (D, E, E, dt, t0, cp, P, struct ('envelope', envelope, 'fnumber', 1)));
%!   assert (abs (P(at, [1 3]) - S([1 3])) <= 0.1 + 1e-12);
%! end

%!test
%! ## Empty inputs: an empty image, or zeros.
%! assert (size (vesk_tfm (ones (5, 1, 1), [0 0 0], [0 0 0], 1, 0, 1500, zeros (0, 3))), [0 1]);
%! assert (size (vesk_tfm (ones (5, 1, 1), [0 0 0], [0 0 0], 1, 0, 1500, [], struct ('envelope', true))), [0 1]);
%! assert (vesk_tfm ([], zeros (0, 3), zeros (0, 3), 1, 0, 1500, [0 0 1; 0 0 2]), [0; 0]);
%! assert (vesk_tfm (zeros (0, 2, 3), zeros (3, 3), zeros (2, 3), 1, 0, 1500, [0 0 1]), 0);
%! assert (vesk_tfm (ones (5, 1), [0 0 0], [0 0 0], 1, 0, 1500, [0 0 1], []), vesk_tfm (ones (5, 1), [0 0 0], [0 0 0], 1, 0, 1500, [0 0 1]));

%!test
%! ## Ctrl-C from another process ends a long call; every worker bails out.
%! Ni = 2e6;
%! P = [1e-6 * (0:Ni-1)' zeros(Ni, 1) 10 * ones(Ni, 1)];
%! E = [((0:63)' - 31.5) * 0.3, zeros(64, 2)];
%! D = ones (100, 64, 64);
%! system (sprintf ('(sleep 1; kill -INT %d) &', getpid ()));
%! msg = '';
%! out = evalc ('try, vesk_tfm (D, E, E, 0.01, 0, 1500, P, struct (''cpus'', 2)); catch err, msg = err.message; end');
%! assert (regexp (msg, '^vesk_tfm: CTRL-C pressed!\n?$'), 1);
%! assert (! isempty (strfind (out, 'Thread for observation points 1 -> 1000000 bailing out!')), out);
%! assert (! isempty (strfind (out, 'Thread for observation points 1000001 -> 2000000 bailing out!')), out);
%! assert (vesk_tfm (1, [0 0 0], [0 0 0], 1, 0, 1500, [0 0 0]), 1);

%!shared D, E, P
%! D = ones (20, 2, 3); E = [0 0 0; 1 0 0; 2 0 0]; P = [0 0 5];
%!error <^vesk_tfm: vesk_tfm requires 7 or 8 input arguments!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500)
%!error <^vesk_tfm: Too many output arguments for vesk_tfm!$> [a, b] = vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 1 must be a double matrix!$> vesk_tfm (single (D), E, E(1:2,:), 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 1 \(data\) must be an nt x Nrx x Ntx array!$> vesk_tfm (ones (2, 2, 3, 2), E, E(1:2,:), 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 2 \(transmit elements\) must be a matrix with 3 columns \(x, y, z\)!$> vesk_tfm (D, E(:, 1:2), E(1:2,:), 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 2 \(transmit elements\) must be finite!$> vesk_tfm (D, [E(1:2,:); NaN 0 0], E(1:2,:), 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 3 \(receive elements\) must be a matrix with 3 columns \(x, y, z\)!$> vesk_tfm (D, E, ones (2, 4), 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 3 \(receive elements\) must be finite!$> vesk_tfm (D, E, [0 0 Inf; 0 0 0], 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 1 \(data\): its columns must match the number of receive elements \(rows of argument 3\)!$> vesk_tfm (D, E, E, 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 1 \(data\): its pages must match the number of transmit elements \(rows of argument 2\)!$> vesk_tfm (D, E(1:2,:), E(1:2,:), 1, 0, 1500, P)
%!error <^vesk_tfm: Argument 4 \(dt\) must be a scalar!$> vesk_tfm (D, E, E(1:2,:), [1 1], 0, 1500, P)
%!error <^vesk_tfm: Argument 4 \(dt\) must be positive and finite!$> vesk_tfm (D, E, E(1:2,:), 0, 0, 1500, P)
%!error <^vesk_tfm: Argument 4 \(dt\) must be positive and finite!$> vesk_tfm (D, E, E(1:2,:), NaN, 0, 1500, P)
%!error <^vesk_tfm: Argument 4 \(dt\) must be positive and finite!$> vesk_tfm (D, E, E(1:2,:), Inf, 0, 1500, P)
%!error <^vesk_tfm: Argument 5 \(t0\) must be a scalar!$> vesk_tfm (D, E, E(1:2,:), 1, [], 1500, P)
%!error <^vesk_tfm: Argument 5 \(t0\) must be finite!$> vesk_tfm (D, E, E(1:2,:), 1, NaN, 1500, P)
%!error <^vesk_tfm: Argument 6 \(cp\) must be a scalar!$> vesk_tfm (D, E, E(1:2,:), 1, 0, [1 2], P)
%!error <^vesk_tfm: Argument 6 \(cp\) must be positive and finite!$> vesk_tfm (D, E, E(1:2,:), 1, 0, -1500, P)
%!error <^vesk_tfm: Argument 6 \(cp\) must be positive and finite!$> vesk_tfm (D, E, E(1:2,:), 1, 0, Inf, P)
%!error <^vesk_tfm: Argument 7 \(image points\) must be a matrix with 3 columns \(x, y, z\)!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, [0 0])
%!error <^vesk_tfm: Argument 7 \(image points\) must be finite!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, [0 NaN 1])
%!error <^vesk_tfm: Argument 7 must be a double matrix!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, int32 (P))
%!error <^vesk_tfm: Argument 8 \(options\) must be a 1 x 1 struct!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('fnumber', {1, 2}))
%!error <^vesk_tfm: vesk_tfm requires 7 or 8 input arguments!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('fnumber', 1), [])
%!error <^vesk_tfm: Argument 8 \(options\) must be a struct!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, 2)
%!error <^vesk_tfm: Argument 8 \(options\) must be a struct!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, {})
%!error <^vesk_tfm: Argument 8 \(options\) must be a struct!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, 'window')
%!error <^vesk_tfm: Unknown option fnum!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('fnum', 1))
%!error <^vesk_tfm: Unknown option Window!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('Window', 'hann'))
%!error <^vesk_tfm: Option fnumber must be positive and finite!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('fnumber', 0))
%!error <^vesk_tfm: Option fnumber must be positive and finite!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('fnumber', -1))
%!error <^vesk_tfm: Option fnumber must be positive and finite!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('fnumber', Inf))
%!error <^vesk_tfm: Option fnumber must be a scalar!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('fnumber', {{1, 2}}))
%!error <^vesk_tfm: Option fnumber must be a scalar!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('fnumber', [1 2]))
%!error <^vesk_tfm: Unknown window \(not 'none', 'hann' or 'tukey'\)!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('window', 'hamming'))
%!error <^vesk_tfm: Option window must be a string \('none', 'hann' or 'tukey'\)!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('window', 1))
%!error <^vesk_tfm: Option ratio must be from 0 to 1!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('window', 'tukey', 'ratio', 1.5))
%!error <^vesk_tfm: Option ratio must be from 0 to 1!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('window', 'tukey', 'ratio', -0.1))
%!error <^vesk_tfm: Option ratio must be a scalar!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('window', 'tukey', 'ratio', [0.1 0.2]))
%!error <^vesk_tfm: Option ratio needs the 'tukey' window!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('window', 'hann', 'ratio', 0.5))
%!error <^vesk_tfm: Option cpus must be a scalar!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('cpus', [1 2]))
%!error <^vesk_tfm: Option cpus must be larger or equal to 1 \(min number of CPUs\)!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('cpus', 0.5))
%!error <^vesk_tfm: Option envelope must be true or false!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('envelope', 2))
%!error <^vesk_tfm: Option envelope must be true or false!$> vesk_tfm (D, E, E(1:2,:), 1, 0, 1500, P, struct ('envelope', 'yes'))
