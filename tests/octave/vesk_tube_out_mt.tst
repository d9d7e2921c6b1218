%% vesk_tube_out_mt in GNU Octave:
%%   [H, err] = vesk_tube_out_mt(Ro, [a b R], [dx dy dt nt], delay, [v cp alpha], cpus, level)

%!test
%! ## Identical to vesk_tube_out for every CPU count and level, lossless and
%! ## lossy, with one window start per point.
%! Ro = [linspace(-6, 6, 13)' linspace(2, -2, 13)' linspace(1, 31, 13)'];
%! delay = 2 + 0.9 * (0:12);
%! for level = {'warn', 'ignore'}
%!   for alpha = [0 0.5]
%!     evalc('[H, err] = vesk_tube_out(Ro, [10 6 8], [0.2 0.15 0.05 400], delay, [1 1500 alpha], level{1});');
%!     assert(err, -2 - strcmp(level{1}, 'ignore'));
%!     for cpus = [1 2 3 2.9 40]
%!       evalc('[H2, err2] = vesk_tube_out_mt(Ro, [10 6 8], [0.2 0.15 0.05 400], delay, [1 1500 alpha], cpus, level{1});');
%!       assert(isequal(H2, H));
%!       assert(err2, err);
%!     end
%!   end
%! end

%!test
%! ## Stop: nothing is returned; no points: an nt x 0 output.
%! H = [];
%! evalc('try, H = vesk_tube_out_mt([0 0 1; 0 0 20], [10 6 8], [0.2 0.2 0.05 100], 3, [1 1500 0], 2); catch, end');
%! assert(isempty(H));
%! [H, err] = vesk_tube_out_mt(zeros(0, 3), [10 6 8], [0.2 0.2 0.05 100], 0, [1 1500 0], 2);
%! assert(size(H), [100 0]);
%! assert(err, 0);

%!error <^vesk_tube_out_mt: Error in vesk_tube_out: the y-size, b, must be less than the diameter 2R!$> vesk_tube_out_mt(zeros(0, 3), [10 17 8], [1 1 1 1], 0, [1 1500 0], 3, 'warn')
%!error <^vesk_tube_out_mt: vesk_tube_out_mt requires 6 or 7 input arguments!$> vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_tube_out_mt: Too many output arguments for vesk_tube_out_mt !$> [a, b, c] = vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 2)
%!error <^vesk_tube_out_mt: Argument 2 must be a vector of length 3!$> vesk_tube_out_mt([0 0 10], [10 6], [0.5 0.5 0.1 200], 0, [1 1500 0], 2)
%!error <^vesk_tube_out_mt: Argument 3 must be a vector of length 4!$> vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1], 0, [1 1500 0], 2)
%!error <^vesk_tube_out_mt: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1 200], [0 1], [1 1500 0], 2)
%!error <^vesk_tube_out_mt: Argument 5 must be a vector of length 3!$> vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500], 2)
%!error <^vesk_tube_out_mt: Argument 6 must be a scalar!$> vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], [1 2])
%!error <^vesk_tube_out_mt: Argument 6 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 0.5)
%!error <^vesk_tube_out_mt: Argument 7 must be a string$> vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 2, 1)
%!error <^vesk_tube_out_mt: Unknown error level!$> vesk_tube_out_mt([0 0 10], [10 6 8], [0.5 0.5 0.1 200], 0, [1 1500 0], 2, 'Stop')
