%% vesk_set_disc and vesk_set_disc_mt in GNU Octave:
%%   [H, err] = vesk_set_disc(Ro, R, E, [dx dy dt nt], delay, [v cp alpha],
%%                            focus, F, steer, [theta phi], apod, weights, p, level)
%%   [H, err] = vesk_set_disc_mt(..., p, cpus, level)

%!shared Ro, E, s, m
%! Ro = [0 0 20; 1 0.5 30; -2 1 12];
%! E = [-1.2 0 0; 0 0.1 0; 1.2 0 0];
%! s = [0.05 0.07 0.05 500];
%! m = [1 1500 0];

%!test
%! ## One element at the origin with every law off is the flat disc.
%! H = vesk_set_disc(Ro, 1.5, [0 0 0], s, 5, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! H1 = vesk_disc(Ro, 1.5, s, 5, m);
%! assert(H, H1, 1e-12 * max(abs(H1(:))));

%!test
%! ## The centres' z is not used.
%! H = vesk_set_disc(Ro, 0.5, E, s, 5, m, 'x', 20, 'y', [0 9], 'raised', [], 0.2);
%! E2 = E; E2(:, 3) = [4; -2; 7];
%! assert(isequal(vesk_set_disc(Ro, 0.5, E2, s, 5, m, 'x', 20, 'y', [0 9], 'raised', [], 0.2), H));

%!test
%! ## The twin is identical, lossless and lossy.
%! for alpha = [0 0.5]
%!   H = vesk_set_disc(Ro, 0.5, E, s, 5, [1 1500 alpha], 'xy', 15, 'xy', [4 -3], 'clamped', [], 0);
%!   for cpus = [1 2 5]
%!     assert(isequal(vesk_set_disc_mt(Ro, 0.5, E, s, 5, [1 1500 alpha], 'xy', 15, 'xy', [4 -3], 'clamped', [], 0, cpus), H));
%!   end
%! end

%!error <^vesk_set_disc: vesk_set_disc requires 13 or 14 input arguments!$> vesk_set_disc(1, 2)
%!error <^vesk_set_disc: Too many output arguments for vesk_set_disc !$> [a, b, c] = vesk_set_disc(Ro, 1, E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_disc: Argument 2 must be a scalar!$> vesk_set_disc(Ro, [1 2], E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_disc: Argument 3 must a \(number of array elements\) x 3 matrix!$> vesk_set_disc(Ro, 1, [1 2], s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_disc: Argument 8 to must be a scalar!$> vesk_set_disc(Ro, 1, E, s, 5, m, 'x', [1 2], 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_disc: Unknown apodization method!$> vesk_set_disc(Ro, 1, E, s, 5, m, 'x', 20, 'x', [5 0], 'hann', [], 0)
%!error <^vesk_set_disc: Unknown beamsteering method!$> vesk_set_disc(Ro, 1, E, s, 5, m, 'x', 20, 'z', [5 0], 'off', [], 0)
%!error <^vesk_set_disc_mt: vesk_set_disc_mt requires 14 or 15 input arguments!$> vesk_set_disc_mt(Ro, 1, E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_disc_mt: Too many output arguments for vesk_set_disc_mt !$> [a, b, c] = vesk_set_disc_mt(Ro, 1, E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0, 2)
%!error <^vesk_set_disc_mt: Argument 8 to must be a scalar!$> vesk_set_disc_mt(Ro, 1, E, s, 5, m, 'y', [], 'x', [5 0], 'off', [], 0, 2)
%!error <^vesk_set_disc_mt: Argument 14 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_set_disc_mt(Ro, 1, E, s, 5, m, 'x', 20, 'x', [5 0], 'off', [], 0, 0)
