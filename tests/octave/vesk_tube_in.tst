%% vesk_tube_in in GNU Octave:
%%   [H, err] = vesk_tube_in(Ro, [a b R], [dx dy dt nt], delay, [v cp alpha], level)

%!test
%! ## On the focal line, anywhere along the strip, each line of elements
%! ## across it adds into one sample: as many samples as distinct distances.
%! for x0 = [0 3]
%!   H = vesk_tube_in([x0 0 8], [10 6 8], [0.1 0.05 0.01 3000], 0, [1 1500 0]);
%!   xs = -5 + 0.05 + (0:99) * 0.1;
%!   assert(nnz(H), numel(unique(round(sqrt(64 + (x0 - xs).^2) / 1.5 / 0.01))));
%! end

%!test
%! ## dy > R: no row, all zeros, status 0; b = 2R is a half-cylinder.
%! [H, err] = vesk_tube_in([0 0 10], [10 6 8], [0.5 9 0.1 200], 0, [1 1500 0]);
%! assert(H, zeros(200, 1));
%! assert(err, 0);
%! H = vesk_tube_in([0 0 10], [10 16 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 'ignore');
%! assert(any(H > 0));

%!error <^vesk_tube_in: Error in vesk_tube_in: the y-size, b, must be less than the diameter 2R!$> vesk_tube_in([0 0 1], [10 17 8], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_tube_in: Error in vesk_tube_in: the y-size, b, must be less than the diameter 2R!$> vesk_tube_in(zeros(0, 3), [10 17 8], [1 1 1 1], 0, [1 1500 0], 'warn')
%!error <^vesk_tube_in: Unknown error level!$> vesk_tube_in(zeros(0, 3), [10 17 8], [1 1 1 1], 0, [1 1500 0], 'loud')
%!error <^vesk_tube_in: Argument 2: R must be positive and finite!$> vesk_tube_in([0 0 1], [10 6 0], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_tube_in: Argument 2: a must be non-negative and finite!$> vesk_tube_in([0 0 1], [-1 6 8], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_tube_in: Argument 2: b must be non-negative and finite!$> vesk_tube_in([0 0 1], [10 -6 8], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_tube_in: Argument 3: dy is too small for the width b!$> vesk_tube_in([0 0 1], [10 6 8], [1 1e-310 1 1], 0, [1 1500 0])

%!error <^vesk_tube_in: vesk_tube_in requires 5 or 6 input arguments!$> vesk_tube_in([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0)
%!error <^vesk_tube_in: Too many output arguments for vesk_tube_in !$> [a, b, c] = vesk_tube_in([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_tube_in: Argument 2 must be a vector of length 3!$> vesk_tube_in([0 0 10], [10 6], [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_tube_in: Argument 3 must be a vector of length 4!$> vesk_tube_in([0 0 10], [10 6 8], [0.5 0.5 0.1], 0, [1 1500 0])
%!error <^vesk_tube_in: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_tube_in([0 0 10], [10 6 8], [0.5 0.5 0.1 200], [0 1], [1 1500 0])
%!error <^vesk_tube_in: Argument 5 must be a vector of length 3!$> vesk_tube_in([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500])
%!error <^vesk_tube_in: Argument 6 must be a string$> vesk_tube_in([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 1)
%!error <^vesk_tube_in: Unknown error level!$> vesk_tube_in([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 'Stop')
%!error <^vesk_tube_in: Unknown error level!$> vesk_tube_in([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], '')
