%% vesk_strip and vesk_strip_mt in GNU Octave:
%%   [H, err] = vesk_strip(Ro, a, [dx dy dt nt], delay, [v cp alpha], level)
%%   [H, err] = vesk_strip_mt(Ro, a, [dx dy dt nt], delay, [v cp alpha], cpus, level)

%!shared Ro, s, P, A, S, D, M
%! Ro = [linspace(-6, 6, 13)' linspace(-2, 2, 13)' linspace(3, 30, 13)'];
%! s = [0.05 0.1 0.02 1500];
%! P = [0 0 10]; A = 4; S = [0.5 0.5 0.1 200]; D = 0; M = [1 1500 0];

%!test
%! ## a = 1, dx = 0.5: two equal elements at -0.25 and 0.25 seen from the axis.
%! H = vesk_strip([0 0 10], 1, [0.5 1 0.001 20000], 0, [1 1000 0]);
%! r = sqrt(0.25^2 + 100);
%! assert(find(H), round(r / 0.001) + 1);
%! assert(H(round(r / 0.001) + 1), 2 * 0.5 / (2 * pi * r) / 0.001 * 1000, -1e-14);

%!test
%! ## dx = 3 > 2a: the first centre lies past a/2, all zeros and status 0.
%! [H, err] = vesk_strip([0 0 10], 1, [3 1 0.1 200], 0, [1 1000 0], 'warn');
%! assert(H, zeros(200, 1));
%! assert(err, 0);

%!test
%! ## The response scales with dy: the line has no width of its own.
%! H1 = vesk_strip(Ro, 10, s, 0, [1 1500 0]);
%! H2 = vesk_strip(Ro, 10, [s(1) 2 * s(2) s(3:4)], 0, [1 1500 0]);
%! assert(isequal(H2, 2 * H1));

%!test
%! ## Against a plain loop over the elements.
%! x0 = 1.5; y0 = -0.7; z0 = 12; a = 6; dx = 0.13; dy = 0.2; dt = 0.01; nt = 2000; cp = 1480;
%! H = vesk_strip([x0 y0 z0], a, [dx dy dt nt], 3, [2 cp 0]);
%! want = zeros(nt, 1);
%! xc = -a/2 + dx/2;
%! while xc <= a/2
%!   r = sqrt((x0 - xc)^2 + y0^2 + z0^2);
%!   n = round((r * 1000 / cp - 3) / dt);
%!   want(n + 1) += 2 * (dx * dy) / (2 * pi * r) / dt * 1000;
%!   xc += dx;
%! end
%! assert(H, want, 1e-12 * max(want));

%!test
%! ## The twins agree for every CPU count and level, lossless and lossy.
%! for level = {'warn', 'ignore'}
%!   for alpha = [0 0.5]
%!     evalc('[H, err] = vesk_strip(Ro, 10, s, 3, [1 1500 alpha], level{1});');
%!     assert(err, -2 - strcmp(level{1}, 'ignore'));
%!     for cpus = [1 2 3 40 2.9]
%!       evalc('[H2, err2] = vesk_strip_mt(Ro, 10, s, 3, [1 1500 alpha], cpus, level{1});');
%!       assert(isequal(H2, H));
%!       assert(err2, err);
%!     end
%!   end
%! end

%!test
%! ## Lossy columns keep the area of the lossless ones.
%! H = vesk_strip(Ro(6:9, :), 10, s, 0, M);
%! HL = vesk_strip(Ro(6:9, :), 10, s, 0, [1 1500 0.5]);
%! assert(sum(HL), sum(H), 1e-10 * max(sum(H)));

%!test
%! ## Stop, named or by default: the report, an empty error, no output.
%! for extra = {{'stop'}, {}}
%!   clear H;
%!   out = evalc('try, H = vesk_strip([0 0 10], A, S, 8, M, extra{1}{:}); catch, end');
%!   assert(! exist('H', 'var'));
%!   assert(strncmp(out, 'SIR out of bounds (offset = -', 29));
%! end

%!error <^vesk_strip: vesk_strip requires 5 or 6 input arguments!$> vesk_strip(P, A, S, D)
%!error <^vesk_strip: vesk_strip requires 5 or 6 input arguments!$> vesk_strip(P, A, S, D, M, 'warn', 1)
%!error <^vesk_strip: Too many output arguments for vesk_strip!$> [a, b, c] = vesk_strip(P, A, S, D, M)
%!error <^vesk_strip: Argument 2 must be a scalar!$> vesk_strip(P, [1 2], S, D, M)
%!error <^vesk_strip: Argument 2: a must be non-negative and finite!$> vesk_strip(P, -1, S, D, M)
%!error <^vesk_strip: Argument 3 must be a vector of length 4!$> vesk_strip(P, A, [1 1 1], D, M)
%!error <^vesk_strip: Argument 3: dx is too small for the length a!$> vesk_strip(P, 1e17, [1 1 1 1], D, M)
%!error <^vesk_strip: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_strip(P, A, S, [0 0], M)
%!error <^vesk_strip: Argument 5 must be a vector of length 3!$> vesk_strip(P, A, S, D, [1 1500])
%!error <^vesk_strip: Argument 6 must be a string$> vesk_strip(P, A, S, D, M, 3)
%!error <^vesk_strip: Unknown error level!$> vesk_strip(P, A, S, D, M, 'Stop')
%!error <^vesk_strip: Unknown error level!$> vesk_strip(P, A, S, D, M, 'stop ')
%!error <^vesk_strip_mt: vesk_strip_mt requires 6 or 7 input arguments!$> vesk_strip_mt(P, A, S, D, M)
%!error <^vesk_strip_mt: Too many output arguments for vesk_strip_mt!$> [a, b, c] = vesk_strip_mt(P, A, S, D, M, 2)
%!error <^vesk_strip_mt: Argument 2 must be a scalar!$> vesk_strip_mt(P, [1 2], S, D, M, 2)
%!error <^vesk_strip_mt: Argument 3 must be a vector of length 4!$> vesk_strip_mt(P, A, [1 1 1], D, M, 2)
%!error <^vesk_strip_mt: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_strip_mt(P, A, S, [0 0], M, 2)
%!error <^vesk_strip_mt: Argument 5 must be a vector of length 3!$> vesk_strip_mt(P, A, S, D, [1 1500], 2)
%!error <^vesk_strip_mt: Argument 6 must be a scalar!$> vesk_strip_mt(P, A, S, D, M, [1 2])
%!error <^vesk_strip_mt: Argument 6 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_strip_mt(P, A, S, D, M, 0.5)
%!error <^vesk_strip_mt: Argument 7 must be a string$> vesk_strip_mt(P, A, S, D, M, 2, 3)
%!error <^vesk_strip_mt: Unknown error level!$> vesk_strip_mt(P, A, S, D, M, 2, 'Warn')
