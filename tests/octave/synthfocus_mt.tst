%% synthfocus_mt in GNU Octave:
%%   im = synthfocus_mt(A, positions, delay, dt, cp, Ro, aperture, threads)

%!test
%! ## The serial image for every thread count, with one delay or one per A-scan.
%! A = sin(0.37 * reshape(0:1199, 400, 3));
%! pos = [-1 0 0; 0 0 0; 1 0 0];
%! [X, Z] = meshgrid(-1.5:1:1.5, 5:0.5:7);
%! Ro = [X(:) zeros(numel(X), 1) Z(:)];
%! for delay = {0.5, [0.5 0.25 0.75]}
%!   im = synthfocus(A, pos, delay{1}, 0.05, 1500, Ro, 3);
%!   assert(any(im != 0));
%!   for threads = [1 2 3 1.9 19 20 21 1e9]
%!     assert(synthfocus_mt(A, pos, delay{1}, 0.05, 1500, Ro, 3, threads), im);
%!   end
%! end

%!test
%! ## No image points: no thread, a 0 x 1 image.
%! assert(size(synthfocus_mt(1, [0 0 0], 0, 1, 1500, zeros(0, 3), 1, 4)), [0 1]);

%!test
%! ## Ctrl-C from another process: every worker bails out with its range.
%! ## 10^5 image points of 3 10^4 A-scans each: many seconds of work.
%! H = 1e5; N = 3e4;
%! Ro = [1e-6 * (0:H-1)' zeros(H, 1) 10 * ones(H, 1)];
%! system(sprintf('(sleep 1; kill -INT %d) &', getpid()));
%! msg = '';
%! out = evalc('try, synthfocus_mt(zeros(8, N), zeros(N, 3), 0, 0.01, 1500, Ro, 1e3, 2); catch err, msg = err.message; end');
%! assert(msg, 'synthfocus_mt: CTRL-C pressed!');
%! assert(! isempty(strfind(out, 'Thread for observation points 1 -> 50000 bailing out!')), out);
%! assert(! isempty(strfind(out, 'Thread for observation points 50001 -> 100000 bailing out!')), out);
%! assert(synthfocus_mt(1, [0 0 0], 0, 1, 1500, [0 0 1], 1, 2), 0);

%!error <^synthfocus_mt: synthfocus_mt requires 8 input arguments!$> synthfocus_mt(1, [0 0 0], 0, 1, 1500, [0 0 1], 1)
%!error <^synthfocus_mt: Too many output arguments for synthfocus_mt!$> [a, b] = synthfocus_mt(1, [0 0 0], 0, 1, 1500, [0 0 1], 1, 1)
%!error <^synthfocus_mt: Arg 2 must be a \(number of transducer positions\) x 3 matrix!$> synthfocus_mt(1, [0 0 0; 0 0 0], 0, 1, 1500, [0 0 1], 1, 1)
%!error <^synthfocus_mt: Argument 3 \(delay\(s\)\) must be a scalar or a vector with a length equal to the number of A-scans!$> synthfocus_mt(1, [0 0 0], [], 1, 1500, [0 0 1], 1, 1)
%!error <^synthfocus_mt: Argument 4 \(temporal sampling period\) must be a scalar$> synthfocus_mt(1, [0 0 0], 0, [], 1500, [0 0 1], 1, 1)
%!error <^synthfocus_mt: Argument 5 \(sound speed\) must be a scalar!$> synthfocus_mt(1, [0 0 0], 0, 1, [1 2], [0 0 1], 1, 1)
%!error <^synthfocus_mt: Argument 7 must be a scalar!$> synthfocus_mt(1, [0 0 0], 0, 1, 1500, [0 0 1], [], 1)
%!error <^synthfocus_mt: Argument 8 must be a scalar!$> synthfocus_mt(1, [0 0 0], 0, 1, 1500, [0 0 1], 1, [1 2])
%!error <^synthfocus_mt: Argument 8 must be larger or equal to 1 \(min number of CPUs\)!$> synthfocus_mt(1, [0 0 0], 0, 1, 1500, [0 0 1], 1, 0.5)
