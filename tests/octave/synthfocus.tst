%% synthfocus in GNU Octave:
%%   im = synthfocus(A, positions, delay, dt, cp, Ro, aperture)
%% With cp = 1000 m/s and dt = 1 us an image point z mm below a transducer
%% sits at sample position s = 2 z (0-based).

%!shared a
%! a = 1 + (0:9)'.^2;   # every sample its own value

%!test
%! ## The interpolation cases: s = 3, 2.5, 3.5, 1.5, the usable ends K = 2 and
%! ## K = M - 2, and K = 1, K = M - 1 that contribute nothing.
%! z = [1.5; 1.25; 1.75; 0.75; 1; 4; 0.5; 4.5; 4.25];
%! im = synthfocus(a, [0 0 0], 0, 1, 1000, [zeros(9, 2) z], 1);
%! want = [a(4); (a(3) + a(4))/2; (a(5) + a(4))/2; (a(3) + a(2))/2; a(3); a(9); 0; 0; (a(9) + a(10))/2];
%! assert(im, want);

%!test
%! ## Half the aperture is included: A-scans 2 mm to either side count with
%! ## aperture 4 and not with a hair less; aperture 0 keeps the one beneath.
%! A = repmat(1 + (0:39)'.^2, 1, 3);
%! pos = [-2 0 0; 0 0 0; 2 0 0];
%! side = synthfocus(A(:, 1), [0 0 0], 0, 1, 1000, [2 0 5], 10);
%! assert(synthfocus(A, pos, 0, 1, 1000, [0 0 5], 4), A(11, 2) + 2 * side);
%! assert(synthfocus(A, pos, 0, 1, 1000, [0 0 5], 4 - eps(4)), A(11, 2));
%! assert(synthfocus(A, pos, 0, 1, 1000, [0 0 5], 0), A(11, 2));

%!test
%! ## One delay for all, or one per A-scan (one way: 0.5 us is one sample).
%! A = repmat(a, 1, 2);
%! assert(synthfocus(A, [0 0 0; 0 0 0], 1, 1, 1000, [0 0 2.5], 1), 2 * a(4));
%! assert(synthfocus(A, [0 0 0; 0 0 0], [1; 0.5], 1, 1000, [0 0 2.5], 1), a(4) + a(5));

%!test
%! ## A point scatterer: echoes built from its travel times focus to its image point.
%! cp = 1500; dt = 0.025; delay = 5; M = 1600;
%! x = (-10:0.5:10)'; pos = [x zeros(numel(x), 2)];
%! k = (0:M-1)';
%! A = zeros(M, numel(x));
%! for j = 1:numel(x)
%!   s = (2 * sqrt((x(j) - 1)^2 + 20^2) / cp * 1000 - 2 * delay) / dt;
%!   A(:, j) = exp(-(k - s).^2 / 4);
%! end
%! [X, Z] = meshgrid(-3:0.25:3, 17:0.25:23);
%! im = synthfocus(A, pos, delay, dt, cp, [X(:) zeros(numel(X), 1) Z(:)], 10);
%! [peak, i] = max(im);
%! assert([X(i) Z(i)], [1 20]);
%! assert(peak > 0.9 * 21 && peak < 21 + 1e-9);

%!test
%! ## No image points: a 0 x 1 image.
%! assert(size(synthfocus(a, [0 0 0], 0, 1, 1000, zeros(0, 3), 1)), [0 1]);

%!error <^synthfocus: synthfocus requires 7 input arguments!$> synthfocus(1, [0 0 0], 0, 1, 1500, [0 0 1])
%!error <^synthfocus: Too many output arguments for synthfocus!$> [a, b] = synthfocus(1, [0 0 0], 0, 1, 1500, [0 0 1], 1)
%!error <^synthfocus: Arg 2 must be a \(number of transducer positions\) x 3 matrix!$> synthfocus(ones(4, 2), [0 0 0], 0, 1, 1500, [0 0 1], 1)
%!error <^synthfocus: Arg 2 must be a \(number of transducer positions\) x 3 matrix!$> synthfocus(1, [0 0], 0, 1, 1500, [0 0 1], 1)
%!error <^synthfocus: Argument 3 \(delay\(s\)\) must be a scalar or a vector with a length equal to the number of A-scans!$> synthfocus(1, [0 0 0], [0 0], 1, 1500, [0 0 1], 1)
%!error <^synthfocus: Argument 4 \(temporal sampling period\) must be a scalar$> synthfocus(1, [0 0 0], 0, [1 1], 1500, [0 0 1], 1)
%!error <^synthfocus: Argument 4 \(temporal sampling period\) must be positive and finite!$> synthfocus(1, [0 0 0], 0, 0, 1500, [0 0 1], 1)
%!error <^synthfocus: Argument 5 \(sound speed\) must be a scalar!$> synthfocus(1, [0 0 0], 0, 1, [], [0 0 1], 1)
%!error <^synthfocus: Argument 5 \(sound speed\) must be positive and finite!$> synthfocus(1, [0 0 0], 0, 1, NaN, [0 0 1], 1)
## An image point that is no number is refused (it was an image value of 0).
%!error <^synthfocus: Argument 6: the image points must be finite!$> synthfocus(ones(40, 3), [-2 0 0; 0 0 0; 2 0 0], 0, 1, 1000, [NaN 0 5], 4)
%!error <^synthfocus: Argument 6 must be a matrix with 3 columns \(x, y, z\)!$> synthfocus(1, [0 0 0], 0, 1, 1500, [0 1], 1)
%!error <^synthfocus: Argument 7 must be a scalar!$> synthfocus(1, [0 0 0], 0, 1, 1500, [0 0 1], [1 1])
