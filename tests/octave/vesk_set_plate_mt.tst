%% vesk_set_plate_mt in GNU Octave:
%%   [H, err] = vesk_set_plate_mt(Ro, [a b], E, [dx dy dt nt], delay, [v cp alpha],
%%                                focus, F, steer, [theta phi], apod, weights, p, cpus, level)

%!shared Ro, E, s
%! Ro = [linspace(-6, 6, 13)' linspace(-1, 1, 13)' linspace(3, 30, 13)'];
%! E = [(-3:3)' * 0.5, zeros(7, 1), (0:6)' * 0.05];
%! s = [0.1 0.1 0.05 400];

%!test
%! ## Identical to vesk_set_plate for every CPU count and level, lossless and lossy.
%! for alpha = [0 0.5]
%!   for level = {'warn', 'ignore'}
%!     evalc('[H, err] = vesk_set_plate(Ro, [0.4 2], E, s, 3, [1 1500 alpha], ''xy'', 20, ''x'', [10 0], ''gauss'', [], 1, level{1});');
%!     for cpus = [1 2 3 40]
%!       evalc('[H2, err2] = vesk_set_plate_mt(Ro, [0.4 2], E, s, 3, [1 1500 alpha], ''xy'', 20, ''x'', [10 0], ''gauss'', [], 1, cpus, level{1});');
%!       assert(isequal(H2, H));
%!       assert(err2, err);
%!     end
%!   end
%! end

%!error <^vesk_set_plate_mt: vesk_set_plate_mt requires 14 or 15 input arguments!$> vesk_set_plate_mt(Ro, [1 1], E, s, 5, [1 1500 0], 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_plate_mt: Too many output arguments for vesk_set_plate_mt!$> [a, b, c] = vesk_set_plate_mt(Ro, [1 1], E, s, 5, [1 1500 0], 'x', 20, 'x', [5 0], 'off', [], 0, 2)
%!error <^vesk_set_plate_mt: Argument 14 must be a scalar!$> vesk_set_plate_mt(Ro, [1 1], E, s, 5, [1 1500 0], 'x', 20, 'x', [5 0], 'off', [], 0, [1 2])
%!error <^vesk_set_plate_mt: Argument 14 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_set_plate_mt(Ro, [1 1], E, s, 5, [1 1500 0], 'x', 20, 'x', [5 0], 'off', [], 0, 0.9)
%!error <^vesk_set_plate_mt: Argument 15 must be a string$> vesk_set_plate_mt(Ro, [1 1], E, s, 5, [1 1500 0], 'x', 20, 'x', [5 0], 'off', [], 0, 2, 1)
%!error <^vesk_set_plate_mt: Unknown apodization!$> vesk_set_plate_mt(Ro, [1 1], E, s, 5, [1 1500 0], 'x', 20, 'x', [5 0], 'hann', [], 0, 2)
