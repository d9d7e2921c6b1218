%% disc_exact_avg in GNU Octave:
%%   H = disc_exact_avg(Ro, R, [dt nt], delay, [v cp], N)

%!test
%! % On the axis at z = 50 mm, R = 5 mm, cp = 1500 m/s, v = 1, dt = 0.1 us:
%! % samples 333, 334 and 335 (counted from 0) hold 250, 1500 and 743.78.
%! H = disc_exact_avg([0 0 50], 5, [0.1 400], 0, [1 1500], 10);
%! assert (H(334:336)', [250 1500 743.78], [1e-9 1e-9 0.005]);
%! H(334:336) = 0;
%! assert (all (H == 0));

%!test
%! % dt = 1 us: the whole pulse falls into sample 33.
%! H = disc_exact_avg([0 0 50], 5, [1 40], 0, [1 1500], 10);
%! assert (H(34), 249.38, 0.005);
%! assert (sum (H != 0), 1);

%!test
%! % Off the axis at x = 2 mm with 10 trapezoids: samples 333 to 337.
%! H = disc_exact_avg([2 0 50], 5, [0.1 400], 0, [1 1500], 10);
%! assert (H(334:338)', [250 1246.5 659.0 331.9 6.8], 0.05);

%!test
%! % Small samples approach disc_exact; z < 0 mirrors; R = 0 gives zeros;
%! % N is truncated.
%! Ro = [2 0 50; 5 0 30; 8 1 30];
%! t = [33.5; 20.4; 20.9];
%! A = disc_exact_avg(Ro, 5, [1e-4 1], t, [1 1500], 64);
%! E = disc_exact(Ro, 5, [1e-4 1], t, [1 1500]);
%! assert (A, E, 1e-6 * 1500);
%! Ro = [2 0 20; 5 0 15; 0 0 17];
%! H = disc_exact_avg(Ro, 5, [0.05 800], 5, [1 1500], 10);
%! assert (isequal (H, disc_exact_avg(Ro .* [1 1 -1], 5, [0.05 800], 5, [1 1500], 10)));
%! assert (all (isfinite (H(:))));
%! assert (all (disc_exact_avg(Ro, 0, [0.05 800], 5, [1 1500], 10)(:) == 0));
%! assert (isequal (disc_exact_avg(Ro, 5, [0.05 800], 5, [1 1500], 2.7), disc_exact_avg(Ro, 5, [0.05 800], 5, [1 1500], 2)));

%!test
%! % [dt; nt] and [dt nt]; nt truncated.
%! A = disc_exact_avg([0 0 20; 2 1 20], 5, [0.05 300], 10, [1 1500], 10);
%! assert (isequal (A, disc_exact_avg([0 0 20; 2 1 20], 5, [0.05; 300], 10, [1; 1500], 10)));
%! assert (size (disc_exact_avg([0 0 20; 2 1 20], 5, [0.05 10.9], 10, [1 1500], 10)), [10 2]);

%!error <^disc_exact_avg: disc_exact_avg requires 6 input arguments!$> disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 1500])
%!error <^disc_exact_avg: Too many output arguments for disc_exact_avg!$> [a, b] = disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 1500], 10)
%!error <^disc_exact_avg: Argument 2 must be a scalar!$> disc_exact_avg([0 0 20], [], [0.05 300], 10, [1 1500], 10)
%!error <^disc_exact_avg: Argument 2: R must be non-negative and finite!$> disc_exact_avg([0 0 20], -Inf, [0.05 300], 10, [1 1500], 10)
%!error <^disc_exact_avg: Argument 3 must be a vector of length 2!$> disc_exact_avg([0 0 20], 5, [0.05 300 2], 10, [1 1500], 10)
%!error <^disc_exact_avg: Argument 3: dt must be positive and finite!$> disc_exact_avg([0 0 20], 5, [-1 300], 10, [1 1500], 10)
%!error <^disc_exact_avg: Argument 3: the number of samples must be from 0 to 2147483647!$> disc_exact_avg([0 0 20], 5, [0.05 -2], 10, [1 1500], 10)
%!error <^disc_exact_avg: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> disc_exact_avg([0 0 20], 5, [0.05 300], [], [1 1500], 10)
%!error <^disc_exact_avg: Argument 5 must be a vector of length 2!$> disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 1500; 1 1], 10)
%!error <^disc_exact_avg: Argument 5: cp must be positive and finite!$> disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 NaN], 10)
%!error <^disc_exact_avg: Argument 6 must be a scalar!$> disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 1500], [10 10])
%!error <^disc_exact_avg: Number of intervals \(argument 6\) must be larger than one !$> disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 1500], 1)
%!error <^disc_exact_avg: Number of intervals \(argument 6\) must be larger than one !$> disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 1500], 1.99)
%!error <^disc_exact_avg: Number of intervals \(argument 6\) must be larger than one !$> disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 1500], -4)
%!error <^disc_exact_avg: Argument 6: the number of intervals must be at most 2147483647!$> disc_exact_avg([0 0 20], 5, [0.05 300], 10, [1 1500], 1e10)
