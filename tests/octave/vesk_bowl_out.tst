%% vesk_bowl_out in GNU Octave:
%%   [H, err] = vesk_bowl_out(Ro, [R Rc], [dx dy dt nt], delay, [v cp alpha], level)

%!test
%! ## Far in front every element faces the point: the total weight is the
%! ## shell's area over the distance, larger than the flat disc's.
%! s = [0.1 0.1 0.05 4000];
%! Ho = vesk_bowl_out([0 0 100], [5 8], s, 0, [1 1500 0]);
%! Hd = vesk_disc([0 0 100], 5, s, 0, [1 1500 0]);
%! assert(sum(Ho) > 1.1 * sum(Hd));
%! ## Close to the vertex of a deep dome only the elements within about
%! ## 2.7 mm of the axis face the point (2.9 mm away, sample 38); the rim,
%! ## 8.4 mm away, would arrive at sample 112.
%! Hn = vesk_bowl_out([0 0 0.5], [7 8], s, 0, [1 1500 0]);
%! assert(any(Hn > 0));
%! assert(max(find(Hn)) - 1 < 45);

%!error <^vesk_bowl_out: Argument 2: R must not be larger than Rc!$> vesk_bowl_out([0 0 1], [6 5], [1 1 1 1], 0, [1 1500 0])
%!error <^vesk_bowl_out: Argument 2: R and Rc must be positive and finite!$> vesk_bowl_out([0 0 1], [1 Inf], [1 1 1 1], 0, [1 1500 0])

%!error <^vesk_bowl_out: vesk_bowl_out requires 5 or 6 input arguments!$> vesk_bowl_out([0 0 10], [5 12], [0.5 0.5 0.1 200], 0)
%!error <^vesk_bowl_out: Too many output arguments for vesk_bowl_out!$> [a, b, c] = vesk_bowl_out([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_bowl_out: Argument 2 must be a vector of length 2!$> vesk_bowl_out([0 0 10], 5, [0.5 0.5 0.1 200], 0, [1 1500 0])
%!error <^vesk_bowl_out: Argument 3 must be a vector of length 4!$> vesk_bowl_out([0 0 10], [5 12], [0.5 0.5 0.1], 0, [1 1500 0])
%!error <^vesk_bowl_out: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_bowl_out([0 0 10], [5 12], [0.5 0.5 0.1 200], [0 1], [1 1500 0])
%!error <^vesk_bowl_out: Argument 5 must be a vector of length 3!$> vesk_bowl_out([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500])
%!error <^vesk_bowl_out: Argument 6 must be a string$> vesk_bowl_out([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500 0], 1)
%!error <^vesk_bowl_out: Unknown error level!$> vesk_bowl_out([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500 0], 'Stop')
%!error <^vesk_bowl_out: Unknown error level!$> vesk_bowl_out([0 0 10], [5 12], [0.5 0.5 0.1 200], 0, [1 1500 0], '')
