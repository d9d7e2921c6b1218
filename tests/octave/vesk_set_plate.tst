%% vesk_set_plate in GNU Octave:
%%   [H, err] = vesk_set_plate(Ro, [a b], E, [dx dy dt nt], delay, [v cp alpha],
%%                             focus, F, steer, [theta phi], apod, weights, p, level)

%!shared Ro, E, s, m
%! Ro = [0 0 20; 1 0.5 30; -2 1 12];
%! E = [-0.7 0 0; 0 0.1 0; 0.7 0 0.2];
%! s = [0.1 0.1 0.05 500];
%! m = [1 1500 0];

%!test
%! ## One element at the origin with every law off is the flat piston.
%! H = vesk_set_plate(Ro, [2 3], [0 0 0], s, 5, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! H1 = vesk_plate(Ro, [2 3], s, 5, m);
%! assert(H, H1, 1e-12 * max(abs(H1(:))));

%!test
%! ## Elements add up: two elements are the sum of each alone (laws off).
%! H = vesk_set_plate(Ro, [0.6 0.8], E(1:2, :), s, 5, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! H1 = vesk_set_plate(Ro, [0.6 0.8], E(1, :), s, 5, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! H2 = vesk_set_plate(Ro, [0.6 0.8], E(2, :), s, 5, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! assert(H, H1 + H2, 1e-12 * max(abs(H(:))));

%!test
%! ## 'ud' focusing and weights equal the element-by-element sum with each
%! ## element's own delay moved into the window start and its weight into v.
%! d = [0.3 -0.2 0.1]; w = [1 0.5 2];
%! H = vesk_set_plate(Ro, [0.6 0.8], E, s, 5, m, 'ud', d, 'off', [0 0], 'ud', w, 0);
%! S = zeros(size(H));
%! for j = 1:3
%!   S = S + w(j) * vesk_set_plate(Ro, [0.6 0.8], E(j, :), s, 5, m, 'ud', d(j), 'off', [0 0], 'off', [], 0);
%! end
%! assert(H, S, 1e-12 * max(abs(H(:))));

%!test
%! ## No elements, or all weights 0: zeros; the status output is 0.
%! [H, err] = vesk_set_plate(Ro, [0.6 0.8], zeros(0, 3), s, 5, [1 1500 0.5], 'x', 20, 'x', [5 0], 'triangle', [], 0);
%! assert(H, zeros(500, 3));
%! assert(err, 0);
%! H = vesk_set_plate(Ro, [0.6 0.8], E, s, 5, m, 'x', 20, 'x', [5 0], 'ud', [0 0 0], 0);
%! assert(H, zeros(500, 3));

%!test
%! ## 'warn' prints each report and returns -2; 'ignore' prints nothing.
%! out = evalc('[H, err] = vesk_set_plate(Ro, [0.6 0.8], E, [0.1 0.1 0.05 100], 5, m, ''x'', 20, ''off'', [0 0], ''off'', [], 0, ''warn'');');
%! assert(err, -2);
%! assert(! isempty(strfind(out, 'SIR out of bounds (offset = ')));
%! out = evalc('[H, err] = vesk_set_plate(Ro, [0.6 0.8], E, [0.1 0.1 0.05 100], 5, m, ''x'', 20, ''off'', [0 0], ''off'', [], 0, ''ignore'');');
%! assert(err, -3);
%! assert(out, '');

%!error <^vesk_set_plate: vesk_set_plate requires 13 or 14 input arguments!$> vesk_set_plate(1)
%!error <^vesk_set_plate: Too many output arguments for vesk_set_plate!$> [a, b, c] = vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 2 must be a vector of length 2!$> vesk_set_plate(Ro, 1, E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 3  must a \(number of array elements\) x 3 matrix!$> vesk_set_plate(Ro, [1 1], [1 2], s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 3: the element centres must be finite!$> vesk_set_plate(Ro, [1 1], [Inf 0 0], s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 4 must be a vector of length 4!$> vesk_set_plate(Ro, [1 1], E, [1 1 1], 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 4: dy must be positive and finite!$> vesk_set_plate(Ro, [1 1], E, [0.1 -1 0.1 10], 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 5 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_set_plate(Ro, [1 1], E, s, [1 2], m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 6 must be a vector of length 3!$> vesk_set_plate(Ro, [1 1], E, s, 5, [1 2], 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 7 must be a string$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 1, 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: delays must have the same length as the number of array elements\.!$> evalc('vesk_set_plate(Ro, [1 1], E, s, 5, m, ''ud'', [1 2], ''x'', [5 0], ''off'', [], 0)')
%!error <^vesk_set_plate: Argument 8  must be a scalar!$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', [1 2], 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 8  must be a scalar!$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'X', [1 2], 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Unknown focusing method!$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'X', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 9 must be a string$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 2, [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Unknown beamsteering method!$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'x+y', [5 0], 'off', [], 0)
%!error <^vesk_set_plate: Argument 10 must be a vector of length 2!$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'off', 5, 'off', [], 0)
%!error <^vesk_set_plate: Argument 11 must be a string$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'x', [5 0], 3, [], 0)
%!error <^vesk_set_plate: The length of argument 12 \(apodization vector\) must be the same as the number of array elements!$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'x', [5 0], 'ud', [1 1], 0)
%!error <^vesk_set_plate: Unknown apodization!$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'x', [5 0], 'Gauss', [], 0)
%!error <^vesk_set_plate: Argument 13 must be a scalar$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], [])
%!error <^vesk_set_plate: Argument 14 must be a string$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0, 1)
%!error <^vesk_set_plate: Unknown error level!$> vesk_set_plate(Ro, [1 1], E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0, 'Warn')

%!test
%! ## Ctrl-C from another process ends a long call with "CTRL-C pressed!",
%! ## also while the elements have no surface element of their own (a = 0:
%! ## every element is rows without elements), and the next call is clean.
%! E = [zeros(2e6, 1) (1:2e6)' * 1e-3 zeros(2e6, 1)];
%! system(sprintf('(sleep 1; kill -INT %d) &', getpid()));
%! msg = '';
%! try, vesk_set_plate([0 0 10], [0 20], E, [0.01 1e-4 0.1 100], 0, [1 1500 0], 'off', 0, 'off', [0 0], 'off', [], 0); catch err, msg = err.message; end
%! assert(! isempty(strfind(msg, 'CTRL-C pressed!')), msg);
%! H = vesk_set_plate([0 0 10], [1 1], [0 0 0], [0.5 0.5 0.1 200], 0, [1 1500 0], 'off', 0, 'off', [0 0], 'off', [], 0);
%! assert(size(H), [200 1]);
