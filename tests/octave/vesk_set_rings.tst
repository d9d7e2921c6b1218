%% vesk_set_rings and vesk_set_rings_mt in GNU Octave:
%%   [H, err] = vesk_set_rings(Ro, radii, [dx dy dt nt], delay, [v cp alpha], focus, F, apod, weights, p, level)
%%   [H, err] = vesk_set_rings_mt(..., p, cpus, level)

%!shared Ro, s, m
%! Ro = [0 0 10; 1 0.5 20; -2 1 6];
%! s = [0.05 0.07 0.02 600];
%! m = [1 1500 0];

%!test
%! ## One disc: the flat disc moved one sample later.
%! H = vesk_set_rings(Ro, 2.5, s, 4, m, 'off', 0, 'off', [], 0);
%! D = vesk_disc(Ro, 2.5, s, 4, m);
%! assert(H(1, :), zeros(1, 3));
%! assert(H(2:end, :), D(1:end-1, :), 1e-12 * max(abs(D(:))));

%!test
%! ## A ring is its outer disc less its inner disc; with r0 = 0 there is no
%! ## central disc; an even count leaves the last radius unused.
%! H = vesk_set_rings(Ro, [0 1 2 3], s, 4, m, 'off', 0, 'off', [], 0);
%! D = vesk_disc(Ro, 2, s, 4, m) - vesk_disc(Ro, 1, s, 4, m);
%! assert(H(2:end, :), D(1:end-1, :), 1e-12 * max(abs(D(:))));
%! assert(vesk_set_rings(Ro, [], s, 4, m, 'on', 20, 'off', [], 0), zeros(600, 3));

%!test
%! ## The twin is identical, lossless and lossy.
%! for alpha = [0 0.5]
%!   H = vesk_set_rings(Ro, [1 1.2 2 2.2 3], s, 4, [1 1500 alpha], 'on', 15, 'gauss', [], 1);
%!   for cpus = [1 2 4]
%!     assert(isequal(vesk_set_rings_mt(Ro, [1 1.2 2 2.2 3], s, 4, [1 1500 alpha], 'on', 15, 'gauss', [], 1, cpus), H));
%!   end
%! end

%!error <^vesk_set_rings: vesk_set_rings requires 10 or 11 input arguments!$> vesk_set_rings(Ro)
%!error <^vesk_set_rings: Too many output arguments for vesk_set_rings!$> [a, b, c] = vesk_set_rings(Ro, 1, s, 4, m, 'off', 0, 'off', [], 0)
%!error <^vesk_set_rings: Argument 2 must a vector \(number of array elements\)$> vesk_set_rings(Ro, eye(2), s, 4, m, 'off', 0, 'off', [], 0)
%!error <^vesk_set_rings: Argument 3 must be a vector of length 4!$> vesk_set_rings(Ro, 1, [1 1], 4, m, 'off', 0, 'off', [], 0)
%!error <^vesk_set_rings: Argument 6 must be a string$> vesk_set_rings(Ro, 1, s, 4, m, 6, 0, 'off', [], 0)
%!error <^vesk_set_rings: delays must have the same length as the number of array elements\.!$> evalc('vesk_set_rings(Ro, [1 2 3], s, 4, m, ''ud'', [0 0], ''off'', [], 0)')
%!error <^vesk_set_rings: Argument 7 must be a scalar!$> vesk_set_rings(Ro, 1, s, 4, m, 'on', [1 2], 'off', [], 0)
%!error <^vesk_set_rings: Unknown focusing method!$> vesk_set_rings(Ro, 1, s, 4, m, 'x', 1, 'off', [], 0)
%!error <^vesk_set_rings: Argument 8 must be a string$> vesk_set_rings(Ro, 1, s, 4, m, 'on', 1, 8, [], 0)
%!error <^vesk_set_rings: The length of argument 9 \(apodization vector\) must be the same as the number of array elements!$> vesk_set_rings(Ro, [1 2 3], s, 4, m, 'on', 1, 'ud', [1 1], 0)
%!error <^vesk_set_rings: Unknown apodization method!$> vesk_set_rings(Ro, 1, s, 4, m, 'on', 1, 'on', [], 0)
%!error <^vesk_set_rings: Argument 10 must be a scalar$> vesk_set_rings(Ro, 1, s, 4, m, 'on', 1, 'off', [], [])
%!error <^vesk_set_rings: Argument 11 must be a string$> vesk_set_rings(Ro, 1, s, 4, m, 'on', 1, 'off', [], 0, 0)
%!error <^vesk_set_rings_mt: vesk_set_rings_mt requires 11 or 12 input arguments!$> vesk_set_rings_mt(Ro, 1, s, 4, m, 'off', 0, 'off', [], 0)
%!error <^vesk_set_rings_mt: Argument 11 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_set_rings_mt(Ro, 1, s, 4, m, 'off', 0, 'off', [], 0, 0.5)
%!error <^vesk_set_rings_mt: Unknown error level!$> vesk_set_rings_mt(Ro, 1, s, 4, m, 'off', 0, 'off', [], 0, 2, 'all')
