%% vesk_das_pw in GNU Octave:
%%   I = vesk_das_pw(D, E, angles, dt, t0, cp, Ri, opts)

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

%!function I = das_pw_loop (D, E, angles, dt, t0, cp, P, o)
%!  I = zeros (rows (P), 1);
%!  for a = 1:numel (angles)
%!    th = angles(a) * pi / 180;
%!    if (th >= 0) [~, s] = min (E(:,1)); else [~, s] = max (E(:,1)); end
%!    for i = 1:rows (P)
%!      ttx = ((P(i,1) - E(s,1)) * sin (th) + (P(i,3) - E(s,3)) * cos (th)) * 1000 / cp;
%!      for r = 1:rows (E)
%!        tau = ttx + norm (P(i,:) - E(r,:)) * 1000 / cp;
%!        I(i) += weight (o, P(i,1), P(i,3), E(r,1), min (E(:,1)), max (E(:,1))) * sample_at (D(:, r, a), (tau - t0) / dt);
%!      end
%!    end
%!  end
%!endfunction

%!test
%! ## The plain loop for every aperture and window, on any number of threads,
%! ## the angles a row or a column.
%! D = reshape (sin (1.1 + 0.731 * (0:260*6*3-1)), 260, 6, 3);
%! E = [((0:5)' - 2.5) * 0.8, zeros(6, 2)];
%! angles = [-12 0 7.5];
%! [X, Z] = meshgrid (-3:0.75:3, 1.5:0.55:9.75);
%! P = [X(:) 0.1 * X(:) Z(:)];
%! cases = {struct(), struct('fnumber', 1.5), struct('fnumber', 1, 'window', 'hann'), ...
%!          struct('fnumber', 2, 'window', 'tukey', 'ratio', 0.3), struct('window', 'hann')};
%! for c = 1:numel (cases)
%!   o = cases{c};
%!   want = das_pw_loop (D, E, angles, 0.04, 1.5, 1540, P, o);
%!   assert (max (abs (want)) > 0.5);
%!   got = vesk_das_pw (D, E, angles, 0.04, 1.5, 1540, P, o);
%!   assert (got, want, 1e-12 * max (abs (want)));
%!   o.cpus = 1;
%!   assert (vesk_das_pw (D, E, angles', 0.04, 1.5, 1540, P, o), got);
%! end

%!test
%! ## A point scatterer under 3 plane waves: the image peaks at it within
%! ## one image step, with and without the envelope.
%! dt = 0.02; cp = 1500; t0 = 10; n = 16; S = [1.3 0 17.4]; angles = [-8 0 8];
%! E = [((0:n-1)' - (n-1)/2) * 0.5, zeros(n, 2)];
%! r = sqrt (sum ((E - S).^2, 2)) * 1000 / cp;
%! t = t0 + (0:1499)' * dt;
%! D = zeros (1500, n, 3);
%! for a = 1:3
%!   th = angles(a) * pi / 180;
%!   if (th >= 0) xs = E(1,1); else xs = E(n,1); end
%!   u = t - (((S(1) - xs) * sin (th) + S(3) * cos (th)) * 1000 / cp + r');
%!   D(:, :, a) = cos (2 * pi * 5 * u) .* exp (-(u / 0.08).^2);
%! end
%! [X, Z] = meshgrid (-1:0.1:4, 15:0.1:20);
%! P = [X(:) zeros(numel (X), 1) Z(:)];
%! for envelope = [false true]
%!   [~, at] = max (vesk_das_pw (D, E, angles, dt, t0, cp, P, struct ('envelope', envelope, 'fnumber', 1)));
%!   assert (abs (P(at, [1 3]) - S([1 3])) <= 0.1 + 1e-12);
%! end

%!test
%! ## Empty inputs: an empty image, or zeros.
%! assert (size (vesk_das_pw (ones (5, 1), [0 0 0], 0, 1, 0, 1500, zeros (0, 3))), [0 1]);
%! assert (vesk_das_pw ([], zeros (0, 3), [], 1, 0, 1500, [0 0 1; 0 0 2]), [0; 0]);

%!test
%! ## Ctrl-C from another process ends a long call; every worker bails out.
%! Ni = 2e6;
%! P = [1e-6 * (0:Ni-1)' zeros(Ni, 1) 10 * ones(Ni, 1)];
%! E = [((0:63)' - 31.5) * 0.3, zeros(64, 2)];
%! D = ones (100, 64, 64);
%! system (sprintf ('(sleep 1; kill -INT %d) &', getpid ()));
%! msg = '';
%! out = evalc ('try, vesk_das_pw (D, E, -31.5:31.5, 0.01, 0, 1500, P, struct (''cpus'', 2)); catch err, msg = err.message; end');
%! assert (regexp (msg, '^vesk_das_pw: CTRL-C pressed!\n?$'), 1);
%! assert (! isempty (strfind (out, 'Thread for observation points 1 -> 1000000 bailing out!')), out);
%! assert (! isempty (strfind (out, 'Thread for observation points 1000001 -> 2000000 bailing out!')), out);

%!shared D, E, P
%! D = ones (20, 3, 2); E = [0 0 0; 1 0 0; 2 0 0]; P = [0 0 5];
%!error <^vesk_das_pw: vesk_das_pw requires 7 or 8 input arguments!$> vesk_das_pw (D, E, [0 5], 1, 0, 1500)
%!error <^vesk_das_pw: Too many output arguments for vesk_das_pw!$> [a, b] = vesk_das_pw (D, E, [0 5], 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 1 must be a double matrix!$> vesk_das_pw (true (20, 3, 2), E, [0 5], 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 2 \(elements\) must be a matrix with 3 columns \(x, y, z\)!$> vesk_das_pw (D, E(:, 1:2), [0 5], 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 2 \(elements\) must be finite!$> vesk_das_pw (D, [E(1:2,:); 0 NaN 0], [0 5], 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 1 \(data\): its columns must match the number of elements \(rows of argument 2\)!$> vesk_das_pw (D, E(1:2,:), [0 5], 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 3 \(angles\) must match the number of pages of argument 1 \(data\)!$> vesk_das_pw (D, E, 0, 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 3 \(angles\) must be finite and between -90 and 90 degrees!$> vesk_das_pw (D, E, [0 NaN], 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 3 \(angles\) must be finite and between -90 and 90 degrees!$> vesk_das_pw (D, E, [-90 0], 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 3 must be a double matrix!$> vesk_das_pw (D, E, 'ab', 1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 4 \(dt\) must be positive and finite!$> vesk_das_pw (D, E, [0 5], -1, 0, 1500, P)
%!error <^vesk_das_pw: Argument 5 \(t0\) must be finite!$> vesk_das_pw (D, E, [0 5], 1, Inf, 1500, P)
%!error <^vesk_das_pw: Argument 6 \(cp\) must be positive and finite!$> vesk_das_pw (D, E, [0 5], 1, 0, 0, P)
%!error <^vesk_das_pw: Argument 7 \(image points\) must be finite!$> vesk_das_pw (D, E, [0 5], 1, 0, 1500, [Inf 0 1])
%!error <^vesk_das_pw: Option fnumber must be positive and finite!$> vesk_das_pw (D, E, [0 5], 1, 0, 1500, P, struct ('fnumber', 0))
%!error <^vesk_das_pw: Unknown window \(not 'none', 'hann' or 'tukey'\)!$> vesk_das_pw (D, E, [0 5], 1, 0, 1500, P, struct ('window', 'blackman'))
%!error <^vesk_das_pw: Unknown option angles!$> vesk_das_pw (D, E, [0 5], 1, 0, 1500, P, struct ('angles', 1))
