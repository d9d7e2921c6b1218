%% disc_exact in GNU Octave:
%%   H = disc_exact(Ro, R, [dt nt], delay, [v cp])

%!test
%! % On the axis at z = 50 mm, R = 5 mm, cp = 1500 m/s, v = 1: 1500 for
%! % 33.333 us <= t < 33.4996 us, 0 elsewhere.
%! H = disc_exact([0 0 50], 5, [0.01 4000], 0, [1 1500]);
%! t = (0:3999)' * 0.01;
%! assert (H, 1500 * (t >= 50/1500*1000 & t < sqrt(50^2 + 5^2)/1500*1000));
%! assert (find (H)([1 end])', [3335 3350]);

%!test
%! % Scaled by v; z < 0 is the mirror image; R = 0 gives zeros; over the rim
%! % the first arrival takes its limit v cp / 2.
%! Ro = [2 0 20; 5 0 20; 8 3 20; 0 0 20];
%! H1 = disc_exact(Ro, 5, [0.01 1500], 10, [1 1500]);
%! assert (disc_exact(Ro, 5, [0.01 1500], 10, [2 1500]), 2 * H1);
%! assert (isequal (H1, disc_exact(Ro .* [1 1 -1], 5, [0.01 1500], 10, [1 1500])));
%! assert (all (disc_exact(Ro, 0, [0.01 1500], 10, [1 1500])(:) == 0));
%! assert (all (isfinite (H1(:))));
%! assert (disc_exact([5 0 50; 3 4 0], 5, [0.01 2], [50 0], [2 1000])(1,:), [1000 1000], 1e-12);

%!test
%! % The area under the response matches vesk_disc (both scaled by v).
%! v = 2; dt = 0.02; nt = 900;
%! He = disc_exact([2 1 20], 5, [dt/20 nt*20], 6 - dt/2 + dt/40, [v 1500]);
%! Hd = vesk_disc([2 1 20], 5, [0.02 0.02 dt nt], 6, [v 1500 0]);
%! assert (sum (He) * dt / 20, sum (Hd) * dt, 1e-3 * sum (Hd) * dt);

%!test
%! % [dt; nt] and [dt nt]; nt truncated.
%! A = disc_exact([0 0 20; 2 1 20], 5, [0.05 300], 10, [1 1500]);
%! assert (isequal (A, disc_exact([0 0 20; 2 1 20], 5, [0.05; 300], 10, [1; 1500])));
%! assert (size (disc_exact([0 0 20; 2 1 20], 5, [0.05 10.9], 10, [1 1500])), [10 2]);

%!error <^disc_exact: disc_exact requires 5 input arguments!$> disc_exact([0 0 20], 5, [0.05 300], 10)
%!error <^disc_exact: Too many output arguments for disc_exact!$> [a, b] = disc_exact([0 0 20], 5, [0.05 300], 10, [1 1500])
%!error <^disc_exact: Argument 2 must be a scalar!$> disc_exact([0 0 20], [5 5], [0.05 300], 10, [1 1500])
%!error <^disc_exact: Argument 2: R must be non-negative and finite!$> disc_exact([0 0 20], -5, [0.05 300], 10, [1 1500])
%!error <^disc_exact: Argument 2: R must be non-negative and finite!$> disc_exact([0 0 20], NaN, [0.05 300], 10, [1 1500])
%!error <^disc_exact: Argument 3 must be a vector of length 2!$> disc_exact([0 0 20], 5, 0.05, 10, [1 1500])
%!error <^disc_exact: Argument 3: dt must be positive and finite!$> disc_exact([0 0 20], 5, [Inf 300], 10, [1 1500])
%!error <^disc_exact: Argument 3: the number of samples must be from 0 to 2147483647!$> disc_exact([0 0 20], 5, [0.05 NaN], 10, [1 1500])
%!error <^disc_exact: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> disc_exact([0 0 20; 1 1 1], 5, [0.05 300], [1 2 3], [1 1500])
%!error <^disc_exact: Argument 5 must be a vector of length 2!$> disc_exact([0 0 20], 5, [0.05 300], 10, 1500)
%!error <^disc_exact: Argument 5: cp must be positive and finite!$> disc_exact([0 0 20], 5, [0.05 300], 10, [1 -1500])
