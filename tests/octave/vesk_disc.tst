%% vesk_disc and vesk_disc_mt in GNU Octave:
%%   [H, err] = vesk_disc(Ro, R, [dx dy dt nt], delay, [v cp alpha], level)
%%   [H, err] = vesk_disc_mt(Ro, R, [dx dy dt nt], delay, [v cp alpha], cpus, level)

%!shared Ro, s, m
%! Ro = [linspace(-6, 6, 13)' zeros(13, 1) linspace(3, 30, 13)'];
%! s = [0.1 0.1 0.05 600];
%! m = [1 1500 0];

%!test
%! ## One element of area 4 at the origin: R = 1, dx = dy = 2.
%! H = vesk_disc([0 0 10], 1, [2 2 0.1 200], 0, [1 1000 0]);
%! assert(find(H), 101);
%! assert(H(101), 4 / (2 * pi * 10) / 0.1 * 1000, 1e-12 * H(101));

%!test
%! ## dy = 5 puts the first row at 1.5 > R: all zeros, status 0.
%! [H, err] = vesk_disc([0 0 10], 1, [2 5 0.1 100], 0, [1 1000 0], 'warn');
%! assert(H, zeros(100, 1));
%! assert(err, 0);

%!test
%! ## The twins agree for every CPU count and level, lossless and lossy.
%! for level = {'warn', 'ignore'}
%!   for alpha = [0 0.5]
%!     evalc('[H, err] = vesk_disc(Ro, 4, s, 3, [1 1500 alpha], level{1});');
%!     assert(err, -2 - strcmp(level{1}, 'ignore'));
%!     for cpus = [1 2 3 20 2.9]
%!       evalc('[H2, err2] = vesk_disc_mt(Ro, 4, s, 3, [1 1500 alpha], cpus, level{1});');
%!       assert(isequal(H2, H));
%!       assert(err2, err);
%!     end
%!   end
%! end

%!test
%! ## Lossy columns keep the area of the lossless ones.
%! H = vesk_disc(Ro(5:8, :), 4, s, 0, m);
%! HL = vesk_disc(Ro(5:8, :), 4, s, 0, [1 1500 0.5]);
%! assert(sum(HL), sum(H), 1e-10 * max(sum(H)));

%!error <^vesk_disc: vesk_disc requires 5 or 6 input arguments!$> vesk_disc(1, 2, 3, 4)
%!error <^vesk_disc: Too many output arguments for vesk_disc!$> [a, b, c] = vesk_disc([0 0 1], 1, [1 1 1 1], 0, [1 1 0])
%!error <^vesk_disc: Argument 2 must be a scalar!$> vesk_disc([0 0 1], [1 2], [1 1 1 1], 0, [1 1 0])
%!error <^vesk_disc: Argument 2: R must be non-negative and finite!$> vesk_disc([0 0 1], Inf, [1 1 1 1], 0, [1 1 0])
%!error <^vesk_disc: Argument 3: dy is too small for the radius R!$> vesk_disc([0 0 1], 1e17, [1e3 1 1 1], 0, [1 1 0])
%!error <^vesk_disc: Argument 3 must be a vector of length 4!$> vesk_disc([0 0 1], 1, [1 1 1], 0, [1 1 0])
%!error <^vesk_disc: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_disc([0 0 1], 1, [1 1 1 1], [0 0], [1 1 0])
%!error <^vesk_disc: Argument 5 must be a vector of length 3!$> vesk_disc([0 0 1], 1, [1 1 1 1], 0, [1 1])
%!error <^vesk_disc: Argument 6 must be a string$> vesk_disc([0 0 1], 1, [1 1 1 1], 0, [1 1 0], 3)
%!error <^vesk_disc: Unknown error level!$> vesk_disc([0 0 1], 1, [1 1 1 1], 0, [1 1 0], 'warn ')
%!error <^vesk_disc_mt: vesk_disc_mt requires 6 or 7 input arguments!$> vesk_disc_mt([0 0 1], 1, [1 1 1 1], 0, [1 1 0])
%!error <^vesk_disc_mt: Too many output arguments for vesk_disc_mt!$> [a, b, c] = vesk_disc_mt([0 0 1], 1, [1 1 1 1], 0, [1 1 0], 1)
%!error <^vesk_disc_mt: Argument 6 must be a scalar!$> vesk_disc_mt([0 0 1], 1, [1 1 1 1], 0, [1 1 0], [1 1])
%!error <^vesk_disc_mt: Argument 6 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_disc_mt([0 0 1], 1, [1 1 1 1], 0, [1 1 0], 0.5)
%!error <^vesk_disc_mt: Argument 7 must be a string$> vesk_disc_mt([0 0 1], 1, [1 1 1 1], 0, [1 1 0], 2, 1)
%!error <^vesk_disc_mt: Unknown error level!$> vesk_disc_mt([0 0 1], 1, [1 1 1 1], 0, [1 1 0], 2, 'Stop')
