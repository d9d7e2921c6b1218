%% vesk_disc_foc and vesk_disc_foc_mt in GNU Octave:
%%   [H, err] = vesk_disc_foc(Ro, R, [dx dy dt nt], delay, [v cp alpha], method, F, level)
%%   [H, err] = vesk_disc_foc_mt(Ro, R, [dx dy dt nt], delay, [v cp alpha], method, F, cpus, level)

%!shared Ro, s, P, G, S, D, M
%! Ro = [linspace(-6, 6, 13)' linspace(-2, 2, 13)' linspace(3, 30, 13)'];
%! s = [0.2 0.15 0.02 1500];
%! P = [0 0 10]; G = 2; S = [0.5 0.5 0.1 200]; D = 0; M = [1 1500 0];

%!test
%! ## 'off' gives the flat piston; F is still read.
%! H = vesk_disc_foc(Ro, G, s, 0, M, 'off', 30);
%! Hf = vesk_disc(Ro, G, s, 0, M);
%! assert(H, Hf, 1e-12 * max(abs(Hf(:))));

%!test
%! ## 'xy' focused at F: the focal point's response gathers into one or two
%! ## samples; the unfocused piston spreads it.
%! H = vesk_disc_foc([0 0 30], 4, [0.05 0.05 0.01 4000], 0, M, 'xy', 30);
%! Hf = vesk_disc_foc([0 0 30], 4, [0.05 0.05 0.01 4000], 0, M, 'off', 30);
%! assert(nnz(H) <= 2);
%! assert(nnz(Hf) >= 10);
%! assert(sum(H), sum(Hf), 1e-3 * sum(Hf));

%!test
%! ## 'x+y' subtracts two paths from one reference: negative for a large F,
%! ## it moves contributions before the window, reported with negative
%! ## offsets; 'xy' with F = 0 keeps every sample finite.
%! out = evalc('[H, err] = vesk_disc_foc(P, G, S, 0, M, ''x+y'', 200, ''warn'');');
%! assert(err, -2);
%! assert(strncmp(out, 'SIR out of bounds (offset = -', 29));
%! H = vesk_disc_foc(Ro, G, s, 0, M, 'xy', 0, 'ignore');
%! assert(all(isfinite(H(:))));

%!test
%! ## The twins agree for every CPU count, method and level, lossless and lossy.
%! for method = {'x', 'y', 'xy', 'x+y'}
%!   for alpha = [0 0.5]
%!     evalc('[H, err] = vesk_disc_foc(Ro, G, s, 8, [1 1500 alpha], method{1}, 25, ''warn'');');
%!     assert(err, -2);
%!     for cpus = [1 2 3 40 2.9]
%!       evalc('[H2, err2] = vesk_disc_foc_mt(Ro, G, s, 8, [1 1500 alpha], method{1}, 25, cpus, ''warn'');');
%!       assert(isequal(H2, H));
%!       assert(err2, err);
%!     end
%!   end
%! end
%! evalc('[H, err] = vesk_disc_foc(Ro, G, s, 8, M, ''xy'', 25, ''ignore'');');
%! [H2, err2] = vesk_disc_foc_mt(Ro, G, s, 8, M, 'xy', 25, 3, 'ignore');
%! assert(isequal(H2, H));
%! assert([err err2], [-3 -3]);

%!test
%! ## Lossy columns keep the area of the lossless ones.
%! H = vesk_disc_foc(Ro(6:9, :), G, s, 0, M, 'xy', 20);
%! HL = vesk_disc_foc(Ro(6:9, :), G, s, 0, [1 1500 0.5], 'xy', 20);
%! assert(sum(HL), sum(H), 1e-10 * max(sum(H)));

%!test
%! ## Stop, named or by default: the report, an empty error, no output; the
%! ## twin likewise.
%! for extra = {{'stop'}, {}}
%!   clear H;
%!   out = evalc('try, H = vesk_disc_foc(P, G, S, 8, M, ''xy'', 20, extra{1}{:}); catch, end');
%!   assert(! exist('H', 'var'));
%!   assert(strncmp(out, 'SIR out of bounds (offset = -', 29));
%!   out = evalc('try, H = vesk_disc_foc_mt(P, G, S, 8, M, ''xy'', 20, 2, extra{1}{:}); catch, end');
%!   assert(! exist('H', 'var'));
%!   assert(strncmp(out, 'SIR out of bounds (offset = -', 29));
%! end

%!error <^vesk_disc_foc: vesk_disc_foc requires 7 or 8 input arguments!$> vesk_disc_foc(P, G, S, D, M, 'xy')
%!error <^vesk_disc_foc: vesk_disc_foc requires 7 or 8 input arguments!$> vesk_disc_foc(P, G, S, D, M, 'xy', 20, 'warn', 1)
%!error <^vesk_disc_foc: Too many output arguments for vesk_disc_foc!$> [a, b, c] = vesk_disc_foc(P, G, S, D, M, 'xy', 20)
%!error <^vesk_disc_foc: Argument 2 must be a scalar!$> vesk_disc_foc(P, [4 3], S, D, M, 'xy', 20)
%!error <^vesk_disc_foc: Argument 2: R must be non-negative and finite!$> vesk_disc_foc(P, -2, S, D, M, 'xy', 20)
%!error <^vesk_disc_foc: Argument 3 must be a vector of length 4!$> vesk_disc_foc(P, G, [1 1 1], D, M, 'xy', 20)
%!error <^vesk_disc_foc: Argument 3: dx is too small for the radius R!$> vesk_disc_foc(P, 1e17, [1 1 1 1], D, M, 'xy', 20)
%!error <^vesk_disc_foc: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_disc_foc(P, G, S, [0 0], M, 'xy', 20)
%!error <^vesk_disc_foc: Argument 5 must be a vector of length 3!$> vesk_disc_foc(P, G, S, D, [1 1500], 'xy', 20)
%!error <^vesk_disc_foc: Argument 6 must be a string$> vesk_disc_foc(P, G, S, D, M, 4, 20)
%!error <^vesk_disc_foc: Unknown focusing method!$> vesk_disc_foc(P, G, S, D, M, 'XY', 20)
%!error <^vesk_disc_foc: Unknown focusing method!$> vesk_disc_foc(P, G, S, D, M, 'xy ', 20)
%!error <^vesk_disc_foc: Unknown focusing method!$> vesk_disc_foc(P, G, S, D, M, '', 20)
%!error <^vesk_disc_foc: Unknown focusing method!$> vesk_disc_foc(P, G, S, D, M, 'ud', [1 2])
%!error <^vesk_disc_foc: Argument 7 must be a scalar!$> vesk_disc_foc(P, G, S, D, M, 'off', [1 2])
%!error <^vesk_disc_foc: Argument 8 must be a string$> vesk_disc_foc(P, G, S, D, M, 'xy', 20, 1)
%!error <^vesk_disc_foc: Unknown error level!$> vesk_disc_foc(P, G, S, D, M, 'xy', 20, 'Stop')
%!error <^vesk_disc_foc_mt: vesk_disc_foc_mt requires 8 or 9 input arguments!$> vesk_disc_foc_mt(P, G, S, D, M, 'xy', 20)
%!error <^vesk_disc_foc_mt: Too many output arguments for vesk_disc_foc_mt!$> [a, b, c] = vesk_disc_foc_mt(P, G, S, D, M, 'xy', 20, 2)
%!error <^vesk_disc_foc_mt: Argument 2 must be a scalar!$> vesk_disc_foc_mt(P, [4 3], S, D, M, 'xy', 20, 2)
%!error <^vesk_disc_foc_mt: Argument 3 must be a vector of length 4!$> vesk_disc_foc_mt(P, G, [1 1 1], D, M, 'xy', 20, 2)
%!error <^vesk_disc_foc_mt: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_disc_foc_mt(P, G, S, [0 0], M, 'xy', 20, 2)
%!error <^vesk_disc_foc_mt: Argument 5 must be a vector of length 3!$> vesk_disc_foc_mt(P, G, S, D, [1 1500], 'xy', 20, 2)
%!error <^vesk_disc_foc_mt: Argument 6 must be a string$> vesk_disc_foc_mt(P, G, S, D, M, 4, 20, 2)
%!error <^vesk_disc_foc_mt: Unknown focusing method!$> vesk_disc_foc_mt(P, G, S, D, M, 'X', 20, 2)
%!error <^vesk_disc_foc_mt: Argument 7 must be a scalar!$> vesk_disc_foc_mt(P, G, S, D, M, 'off', [1 2], 2)
%!error <^vesk_disc_foc_mt: Argument 8 must be a scalar!$> vesk_disc_foc_mt(P, G, S, D, M, 'xy', 20, [1 2])
%!error <^vesk_disc_foc_mt: Argument 8 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_disc_foc_mt(P, G, S, D, M, 'xy', 20, 0.9)
%!error <^vesk_disc_foc_mt: Argument 9 must be a string$> vesk_disc_foc_mt(P, G, S, D, M, 'xy', 20, 2, 1)
%!error <^vesk_disc_foc_mt: Unknown error level!$> vesk_disc_foc_mt(P, G, S, D, M, 'xy', 20, 2, 'warn ')
