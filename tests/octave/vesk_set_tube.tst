%% vesk_set_tube_in, vesk_set_tube_out and their twins in GNU Octave:
%%   [H, err] = vesk_set_tube_in(Ro, [a b R], E, [dx dy dt nt], delay, [v cp alpha],
%%                               focus, F, steer, [theta phi], apod, weights, p, level)

%!shared Ro, E, s, m
%! Ro = [0 0 20; 1 0.5 30; -2 1 6; 0.3 -0.2 -8];
%! E = [-1 0 0; 0 0.4 0.5; 1 0 0];
%! s = [0.1 0.2 0.05 600];
%! m = [1 1500 0];

%!test
%! ## Raising a concave element by zc moves its field up by zc; a convex
%! ## element with the same zc lies lower by zc.
%! P = [0.4 0.3 15; -1 2 6];
%! Hi = vesk_set_tube_in(P, [1 4 5], [0 0 3], s, 0, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! Hi0 = vesk_set_tube_in(P - [0 0 3], [1 4 5], [0 0 0], s, 0, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! assert(Hi, Hi0, 1e-9 * max(abs(Hi0(:))));
%! Ho = vesk_set_tube_out(P, [1 4 5], [0 0 3], s, 0, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! Ho0 = vesk_set_tube_out(P + [0 0 3], [1 4 5], [0 0 0], s, 0, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! assert(Ho, Ho0, 1e-9 * max(abs(Ho0(:))));
%! assert(max(abs(Hi(:))) > 0 && max(abs(Ho(:))) > 0);

%!test
%! ## Elements that differ only in y have the same surface.
%! A = vesk_set_tube_in(Ro, [1 4 5], [0 0 0], s, 2, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! B = vesk_set_tube_in(Ro, [1 4 5], [0 3 0], s, 2, m, 'off', 0, 'off', [0 0], 'off', [], 0);
%! assert(isequal(A, B));

%!test
%! ## b = 2R is the half cylinder, accepted; the twins are identical.
%! vesk_set_tube_in(Ro, [1 10 5], E, s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0, 'ignore');
%! for alpha = [0 0.5]
%!   Hi = vesk_set_tube_in(Ro, [1 4 5], E, s, 2, [1 1500 alpha], 'x', 20, 'x', [5 0], 'triangle', [], 0, 'ignore');
%!   Ho = vesk_set_tube_out(Ro, [1 4 5], E, s, 2, [1 1500 alpha], 'x', 20, 'x', [5 0], 'triangle', [], 0, 'ignore');
%!   for cpus = [1 3]
%!     assert(isequal(vesk_set_tube_in_mt(Ro, [1 4 5], E, s, 2, [1 1500 alpha], 'x', 20, 'x', [5 0], 'triangle', [], 0, cpus, 'ignore'), Hi));
%!     assert(isequal(vesk_set_tube_out_mt(Ro, [1 4 5], E, s, 2, [1 1500 alpha], 'x', 20, 'x', [5 0], 'triangle', [], 0, cpus, 'ignore'), Ho));
%!   end
%! end

%!error <^vesk_set_tube_in: Error in vesk_set_tube_in: the y-size, b, must be less than the diameter 2R!$> vesk_set_tube_in(zeros(0, 3), [1 10.001 5], zeros(0, 3), s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_out: Error in vesk_set_tube_out: the y-width, b, must be less than the diameter 2R!$> vesk_set_tube_out(Ro, [1 10.001 5], E, s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_in_mt: Error in vesk_set_tube_in: the y-size, b, must be less than the diameter 2R!$> vesk_set_tube_in_mt(Ro, [1 11 5], E, s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0, 2)
%!error <^vesk_set_tube_out_mt: Error in vesk_set_tube_out: the y-width, b, must be less than the diameter 2R!$> vesk_set_tube_out_mt(Ro, [1 11 5], E, s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0, 2)
%!error <^vesk_set_tube_in: Argument 10  must be a vector of length 2!$> vesk_set_tube_in(Ro, [1 4 5], E, s, 2, m, 'x', 20, 'x', 5, 'off', [], 0)
%!error <^vesk_set_tube_out: Argument 10 must be a vector of length 2!$> vesk_set_tube_out(Ro, [1 4 5], E, s, 2, m, 'x', 20, 'x', 5, 'off', [], 0)
%!error <^vesk_set_tube_out_mt: Argument 10  must be a vector of length 2!$> vesk_set_tube_out_mt(Ro, [1 4 5], E, s, 2, m, 'x', 20, 'x', 5, 'off', [], 0, 2)
%!error <^vesk_set_tube_in: Unknown beamsteering method!$> vesk_set_tube_in(Ro, [1 4 5], E, s, 2, m, 'x', 20, 'q', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_out: Unknown beamsteering  method!$> vesk_set_tube_out(Ro, [1 4 5], E, s, 2, m, 'x', 20, 'q', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_out_mt: Unknown beamsteering method!$> vesk_set_tube_out_mt(Ro, [1 4 5], E, s, 2, m, 'x', 20, 'q', [5 0], 'off', [], 0, 2)
%!error <^vesk_set_tube_in: Argument 2 must be a vector of length 3!$> vesk_set_tube_in(Ro, [1 4], E, s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_in: Argument 2: R must be positive and finite!$> vesk_set_tube_in(Ro, [1 4 -5], E, s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_out: Argument 3  must a \(number of array elements\) x 3 matrix!$> vesk_set_tube_out(Ro, [1 4 5], [1 2], s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_out: Argument 8 must be a scalar!$> vesk_set_tube_out(Ro, [1 4 5], E, s, 2, m, 'x', [], 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_in: Unknown apodization method!$> vesk_set_tube_in(Ro, [1 4 5], E, s, 2, m, 'x', 20, 'x', [5 0], 'none', [], 0)
%!error <^vesk_set_tube_in: Too many output arguments for vesk_set_tube_in!$> [a, b, c] = vesk_set_tube_in(Ro, [1 4 5], E, s, 2, m, 'x', 20, 'x', [5 0], 'off', [], 0)
%!error <^vesk_set_tube_out_mt: vesk_set_tube_out_mt requires 14 or 15 input arguments!$> vesk_set_tube_out_mt(Ro)
