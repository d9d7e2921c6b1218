%% plate_exact in GNU Octave:
%%   H = plate_exact(Ro, [a b], [dt nt], delay, [v cp])

%!test
%! % On the axis: cp from z/cp until the nearer edge is heard, 0 before the
%! % first arrival and after the corners.
%! dt = 0.005; t = 12 + (0:1999)' * dt;
%! H = plate_exact([0 0 20], [10 6], [dt 2000], 12, [1 1500]);
%! t0 = 20 / 1500 * 1000; edge = sqrt(20^2 + 3^2) / 1500 * 1000;
%! corner = sqrt(20^2 + 3^2 + 5^2) / 1500 * 1000;
%! assert (size (H), [2000 1]);
%! assert (all (H(t < t0 | t > corner) == 0));
%! assert (all (H(t >= t0 & t < edge) == 1500));
%! assert (sum (t >= t0 & t < edge) > 10);

%!test
%! % Not scaled by v; z < 0 is the mirror image; every sample finite on
%! % edge lines and corners.
%! Ro = [1 3 20; 5 0 20; 5 5 20; 0 0 20];
%! H1 = plate_exact(Ro, [10 10], [0.01 1500], 10, [1 1500]);
%! H3 = plate_exact(Ro, [10 10], [0.01 1500], 10, [3 1500]);
%! Hm = plate_exact(Ro .* [1 1 -1], [10 10], [0.01 1500], 10, [1 1500]);
%! assert (isequal (H1, H3));
%! assert (isequal (H1, Hm));
%! assert (all (isfinite (H1(:))));

%!test
%! % On an edge line at the first arrival (z = 0, t = 0) half the circle is
%! % over the piston, at a corner a quarter.
%! H = plate_exact([5 0 0; 5 5 0; 1 2 0], [10 10], [0.01 2], 0, [1 1500]);
%! assert (H(1,:), [750 375 1500]);

%!test
%! % The area under the response matches vesk_plate divided by v.
%! v = 2; dt = 0.02; nt = 900;
%! He = plate_exact([1 3 20], [10 10], [dt/20 nt*20], 6 - dt/2 + dt/40, [v 1500]);
%! Hd = vesk_plate([1 3 20], [10 10], [0.02 0.02 dt nt], 6, [v 1500 0]) / v;
%! assert (sum (He) * dt / 20, sum (Hd) * dt, 1e-3 * sum (Hd) * dt);

%!test
%! % [dt; nt] and [dt nt]; nt truncated; one delay per point; no points.
%! Ro = [0 0 20; 2 1 20];
%! A = plate_exact(Ro, [10 6], [0.05 300], 10, [1 1500]);
%! B = plate_exact(Ro, [10 6]', [0.05; 300], 10, [1; 1500]);
%! assert (isequal (A, B));
%! assert (size (plate_exact(Ro, [10 6], [0.05 10.9], 10, [1 1500])), [10 2]);
%! C = plate_exact(Ro, [10 6], [0.05 300], [10 11], [1 1500]);
%! assert (isequal (C(:,1), A(:,1)));
%! assert (size (plate_exact(zeros(0, 3), [10 6], [0.05 300], 10, [1 1500])), [300 0]);

%!error <^plate_exact: plate_exact requires 5 input arguments!$> plate_exact([0 0 20], [10 6], [0.05 300], 10)
%!error <^plate_exact: plate_exact requires 5 input arguments!$> plate_exact([0 0 20], [10 6], [0.05 300], 10, [1 1500], 1)
%!error <^plate_exact: Too many output arguments for plate_exact!$> [a, b] = plate_exact([0 0 20], [10 6], [0.05 300], 10, [1 1500])
%!error <^plate_exact: Argument 1 must be a matrix with 3 columns \(x, y, z\)!$> plate_exact([0 0], [10 6], [0.05 300], 10, [1 1500])
%!error <^plate_exact: Argument 2 must be a two element vector!$> plate_exact([0 0 20], [10 6 1], [0.05 300], 10, [1 1500])
%!error <^plate_exact: Argument 2: a must be non-negative and finite!$> plate_exact([0 0 20], [-10 6], [0.05 300], 10, [1 1500])
%!error <^plate_exact: Argument 2: b must be non-negative and finite!$> plate_exact([0 0 20], [10 Inf], [0.05 300], 10, [1 1500])
%!error <^plate_exact: Argument 3 must be a vector of length 2!$> plate_exact([0 0 20], [10 6], [0.05 300 1], 10, [1 1500])
%!error <^plate_exact: Argument 3: dt must be positive and finite!$> plate_exact([0 0 20], [10 6], [0 300], 10, [1 1500])
%!error <^plate_exact: Argument 3: the number of samples must be from 0 to 2147483647!$> plate_exact([0 0 20], [10 6], [0.05 -1], 10, [1 1500])
%!error <^plate_exact: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> plate_exact([0 0 20], [10 6], [0.05 300], [1 2], [1 1500])
%!error <^plate_exact: Argument 5 must be a vector of length 2!$> plate_exact([0 0 20], [10 6], [0.05 300], 10, [1 1500 0])
%!error <^plate_exact: Argument 5: cp must be positive and finite!$> plate_exact([0 0 20], [10 6], [0.05 300], 10, [1 0])
