%% vesk_plate_mt in GNU Octave:
%%   [H, err] = vesk_plate_mt(Ro, [a b], [dx dy dt nt], delay, [v cp alpha], cpus, level)

%!shared Ro, s
%! Ro = [linspace(-8, 8, 17)' linspace(-2, 2, 17)' linspace(3, 35, 17)'];
%! s = [0.1 0.1 0.05 700];

%!test
%! ## Identical to vesk_plate for every CPU count and level, lossless and lossy.
%! for level = {'warn', 'ignore'}
%!   for alpha = [0 0.5]
%!     evalc('[H, err] = vesk_plate(Ro, [10 6], s, 3, [1 1500 alpha], level{1});');
%!     assert(err, -2 - strcmp(level{1}, 'ignore'));
%!     for cpus = [1 2 3 40 2.9]
%!       evalc('[H2, err2] = vesk_plate_mt(Ro, [10 6], s, 3, [1 1500 alpha], cpus, level{1});');
%!       assert(isequal(H2, H));
%!       assert(err2, err);
%!     end
%!   end
%! end

%!test
%! ## Stop: the report is printed and nothing is returned; the next call is clean.
%! H = [];
%! out = evalc('try, H = vesk_plate_mt(Ro, [10 6], s, 3, [1 1500 0], 4); catch, end');
%! assert(isempty(H));
%! assert(! isempty(strfind(out, 'SIR out of bounds (offset = ')));
%! [H, err] = vesk_plate_mt(Ro(10:end, :), [10 6], s, 3, [1 1500 0], 4);
%! assert(err, 0);
%! assert(size(H), [700 8]);

%!test
%! ## No points: an nt x 0 output.
%! [H, err] = vesk_plate_mt(zeros(0, 3), [10 6], s, 0, [1 1500 0], 4);
%! assert(size(H), [700 0]);
%! assert(err, 0);

%!test
%! ## Ctrl-C from another process: every worker bails out with its range.
%! ## The call holds some 4e9 elements, many seconds of work, so that the
%! ## signal comes while it runs.
%! Ro = [zeros(10, 2) (20:29)'];
%! system(sprintf('(sleep 1; kill -INT %d) &', getpid()));
%! msg = '';
%! out = evalc('try, vesk_plate_mt(Ro, [20 20], [0.001 0.001 0.01 8000], 0, [1 1500 0], 2); catch err, msg = err.message; end');
%! assert(! isempty(strfind(msg, 'CTRL-C pressed!')), msg);
%! assert(! isempty(strfind(out, 'Thread for observation points 1 -> 5 bailing out!')), out);
%! assert(! isempty(strfind(out, 'Thread for observation points 6 -> 10 bailing out!')), out);
%! H = vesk_plate_mt([0 0 10], [1 1], [0.5 0.5 0.1 200], 0, [1 1500 0], 2);
%! assert(size(H), [200 1]);

%!error <^vesk_plate_mt: vesk_plate_mt requires 6 or 7 input arguments!$> vesk_plate_mt([0 0 1], [1 1], [1 1 1 1], 0, [1 1 0])
%!error <^vesk_plate_mt: Too many output arguments for vesk_plate_mt !$> [a, b, c] = vesk_plate_mt([0 0 1], [1 1], [1 1 1 1], 0, [1 1 0], 1)
%!error <^vesk_plate_mt: Argument 2 must be a vector of length 2!$> vesk_plate_mt([0 0 1], 1, [1 1 1 1], 0, [1 1 0], 1)
%!error <^vesk_plate_mt: Argument 6 must be a scalar!$> vesk_plate_mt([0 0 1], [1 1], [1 1 1 1], 0, [1 1 0], [1 1])
%!error <^vesk_plate_mt: Argument 6 must be larger or equal to 1 \(min number of CPUs\)!$> vesk_plate_mt([0 0 1], [1 1], [1 1 1 1], 0, [1 1 0], 0.5)
%!error <^vesk_plate_mt: Argument 7 must be a string$> vesk_plate_mt([0 0 1], [1 1], [1 1 1 1], 0, [1 1 0], 2, 1)
%!error <^vesk_plate_mt: Unknown error level!$> vesk_plate_mt([0 0 1], [1 1], [1 1 1 1], 0, [1 1 0], 2, '')
