%% vesk_tube_out in GNU Octave:
%%   [H, err] = vesk_tube_out(Ro, [a b R], [dx dy dt nt], delay, [v cp alpha], level)

%!test
%! ## The convex strip faces a point far in front with every element, and
%! ## a point on its axis behind it with none.
%! s = [0.1 0.1 0.05 4000];
%! H = vesk_tube_out([0 0 100; 0 0 -8], [10 6 8], s, 0, [1 1500 0], 'ignore');
%! assert(nnz(H(:, 1)) > 0);
%! assert(H(:, 2), zeros(4000, 1));

%!error <^vesk_tube_out: Error in vesk_tube_out: the y-size, b, must be less than the diameter 2R!$> vesk_tube_out([0 0 1], [10 17 8], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_tube_out: Argument 2: R must be positive and finite!$> vesk_tube_out([0 0 1], [10 6 NaN], [1 1 1 1], 0, [1 1500 0])

%!error <^vesk_tube_out: vesk_tube_out requires 5 or 6 input arguments!$> vesk_tube_out([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0)
%!error <^vesk_tube_out: Too many output arguments for vesk_tube_out!$> [a, b, c] = vesk_tube_out([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_tube_out: Argument 2 must be a vector of length 3!$> vesk_tube_out([0 0 10], [10 6], [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_tube_out: Argument 3 must be a vector of length 4!$> vesk_tube_out([0 0 10], [10 6 8], [0.5 0.5 0.1], 0, [1 1500 0])
%!error <^vesk_tube_out: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_tube_out([0 0 10], [10 6 8], [0.5 0.5 0.1 200], [0 1], [1 1500 0])
%!error <^vesk_tube_out: Argument 5 must be a vector of length 3!$> vesk_tube_out([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500])
%!error <^vesk_tube_out: Argument 6 must be a string$> vesk_tube_out([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 1)
%!error <^vesk_tube_out: Unknown error level!$> vesk_tube_out([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 'Stop')
%!error <^vesk_tube_out: Unknown error level!$> vesk_tube_out([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], '')
