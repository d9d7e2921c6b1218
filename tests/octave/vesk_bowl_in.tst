%% vesk_bowl_in in GNU Octave:
%%   [H, err] = vesk_bowl_in(Ro, [R Rc], [dx dy dt nt], delay, [v cp alpha], level)

%!test
%! ## At the centre of curvature of a deep bowl the whole response is one sample.
%! H = vesk_bowl_in([0 0 10], [9 10], [0.05 0.07 0.01 2000], 0, [1 1500 0]);
%! assert(nnz(H), 1);
%! assert(find(H) - 1, round(10 * 1000 / 1500 / 0.01));

%!test
%! ## At its centre of curvature the one sample times dt is the bowl's depth
%! ## (the shell's area over 2*pi*Rc), shallow and deep bowls alike.
%! Rc = 50; dt = 0.01;
%! for ratio = [0.2 0.4 0.6 0.8 0.9 0.95]
%!   R = ratio * Rc; h = Rc - sqrt(Rc^2 - R^2);
%!   H = vesk_bowl_in([0 0 Rc], [R Rc], [0.02 0.02 dt 4000], 0, [1 1500 0]);
%!   assert(nnz(H), 1);
%!   assert(max(H) * dt / 1000, h, 1e-4 * h);
%! endfor

%!test
%! ## A nearly flat bowl is vesk_disc on the same grid (running sums, since
%! ## an element within a hair of a half sample may take the neighbour).
%! Ro = [0 0 30; 3 -2 15];
%! Hb = vesk_bowl_in(Ro, [5 1e7], [0.1 0.13 0.05 800], 0, [1 1500 0]);
%! Hd = vesk_disc(Ro, 5, [0.1 0.13 0.05 800], 0, [1 1500 0]);
%! assert(cumsum(Hb), cumsum(Hd), 1e-3 * max(sum(Hd)));

%!test
%! ## A hemisphere (R = Rc) keeps every sample finite; a point behind the
%! ## bowl below its rim sees nothing, yet its late elements are reported.
%! H = vesk_bowl_in([0 0 2; 3 4 1], [5 5], [0.1 0.13 0.01 2000], 0, [1 1500 0]);
%! assert(all(isfinite(H(:))));
%! out = evalc('[H, err] = vesk_bowl_in([7 0 1], [5 6], [0.2 0.2 0.05 40], 0, [1 1500 0], ''warn'');');
%! assert(! isempty(strfind(out, 'SIR out of bounds (offset = ')));
%! assert(H, zeros(40, 1));
%! assert(err, -2);

%!error <^vesk_bowl_in: Argument 2: R must not be larger than Rc!$> vesk_bowl_in([0 0 1], [6 5], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_bowl_in: Argument 2: R and Rc must be positive and finite!$> vesk_bowl_in([0 0 1], [0 5], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_bowl_in: Argument 2: R and Rc must be positive and finite!$> vesk_bowl_in([0 0 1], [1 NaN], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_bowl_in: Argument 3: dx must be positive and finite!$> vesk_bowl_in([0 0 1], [1 5], [0 1 1 1], 0, [1 1500 0])
%!error <^vesk_bowl_in: Argument 3: dy is too small for the radius R!$> vesk_bowl_in([0 0 1], [1e17 1e18], [1e3 1 1 1], 0, [1 1500 0])

%!error <^vesk_bowl_in: vesk_bowl_in requires 5 or 6 input arguments!$> vesk_bowl_in([0 0 10], [5 12], [0.5 0.5 0.1 200], 0)
%!error <^vesk_bowl_in: Too many output arguments for vesk_bowl_in!$> [a, b, c] = vesk_bowl_in([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_bowl_in: Argument 2 must be a vector of length 2!$> vesk_bowl_in([0 0 10], 5, [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_bowl_in: Argument 3 must be a vector of length 4!$> vesk_bowl_in([0 0 10], [5 12], [0.5 0.5 0.1], 0, [1 1500 0])
%!error <^vesk_bowl_in: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_bowl_in([0 0 10], [5 12], [0.5 0.5 0.1 200], [0 1], [1 1500 0])
%!error <^vesk_bowl_in: Argument 5 must be a vector of length 3!$> vesk_bowl_in([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500])
%!error <^vesk_bowl_in: Argument 6 must be a string$> vesk_bowl_in([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500 0], 1)
%!error <^vesk_bowl_in: Unknown error level!$> vesk_bowl_in([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500 0], 'Stop')
%!error <^vesk_bowl_in: Unknown error level!$> vesk_bowl_in([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500 0], '')
