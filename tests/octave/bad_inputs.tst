## What every plug-in does with inputs that a new user may well hand it, in
## the real host: values of another class, materials and steps without a
## finite answer, sizes that overflow, and long calls ended by Ctrl-C.

%!function calls = good_calls ()
%!  P = [0 0 20; 2 1 30];
%!  S = [0.5 0.5 0.05 200];
%!  M = [1 1500 0];
%!  calls = {
%!    "vesk_plate",     {P, [4 4], S, 10, M, "ignore"},             1:5;
%!    "vesk_plate_mt",  {P, [4 4], S, 10, M, 2, "ignore"},          1:6;
%!    "vesk_disc",      {P, 2, S, 10, M, "ignore"},                 1:5;
%!    "vesk_disc_mt",   {P, 2, S, 10, M, 2, "ignore"},              1:6;
%!    "plate_exact",    {P, [10 6], [0.05 300], 10, [1 1500]},      1:5;
%!    "disc_exact",     {P, 5, [0.05 300], 10, [1 1500]},           1:5;
%!    "disc_exact_avg", {P, 5, [0.05 300], 10, [1 1500], 10},       1:6};
%!endfunction

%!function msg = message_of (name, args)
%!  msg = "";
%!  try
%!    feval (name, args{:});
%!  catch e
%!    msg = e.message;
%!  end_try_catch
%!endfunction

%!function expect_message (name, args, text)
%!  msg = message_of (name, args);
%!  assert (msg, [name ": " text]);
%!endfunction

## A sparse matrix once passed the double check and was read as dense data:
## as the points of any plug-in it ended the Octave session.
%!error <^vesk_plate: Argument 1 must be a double matrix!$> vesk_plate (sparse (1e5, 3), [10 10], [0.05 0.05 0.025 1], 32, [1 1500 0], 'ignore')
%!test
%! calls = good_calls ();
%! for c = 1:rows (calls)
%!   args = calls{c, 2};
%!   args{1} = sparse (1e6, 3);
%!   expect_message (calls{c, 1}, args, "Argument 1 must be a double matrix!");
%! end

## Every other class, in the shape that the position takes.
%!test
%! calls = good_calls ();
%! for c = 1:rows (calls)
%!   name = calls{c, 1};
%!   for at = calls{c, 3}
%!     good = calls{c, 2}{at};
%!     others = {sparse(good), complex(good, 0.5), int32(good), single(good), logical(good), ...
%!               num2cell(good), repmat(struct("a", 1), size (good))};
%!     if (rows (good) == 1)
%!       others{end+1} = repmat ("1", size (good));
%!     end
%!     if (numel (good) == 1)
%!       others{end+1} = @sin;  # a function handle is 1 x 1
%!     end
%!     for k = 1:numel (others)
%!       args = calls{c, 2};
%!       args{at} = others{k};
%!       expect_message (name, args, sprintf ("Argument %d must be a double matrix!", at));
%!     end
%!   end
%! end

## Materials, steps and sizes without a finite answer.
%!test
%! calls = good_calls ();
%! defects = {
%!   5, [1 1500 NaN],   "Argument 5: alpha must be non-negative and finite!";
%!   5, [1 1500 Inf],   "Argument 5: alpha must be non-negative and finite!";
%!   5, [1 1500 -Inf],  "Argument 5: alpha must be non-negative and finite!";
%!   5, [1 1500 -0.5],  "Argument 5: alpha must be non-negative and finite!";
%!   5, [1 1500 1e308], "Argument 5: alpha is too large!";
%!   5, [NaN 1500 0],   "Argument 5: v must be finite!";
%!   5, [Inf 1500 0],   "Argument 5: v must be finite!";
%!   5, [1 0 0],        "Argument 5: cp must be positive and finite!";
%!   5, [1 -1500 0],    "Argument 5: cp must be positive and finite!";
%!   5, [1 NaN 0],      "Argument 5: cp must be positive and finite!";
%!   5, [1e308 1500 0], "Argument 5: v*dx*dy/dt is too large!";
%!   3, [1e300 1e300 0.05 200], "Argument 3: dx*dy is too large!"};
%! for c = 1:4
%!   for d = 1:rows (defects)
%!     args = calls{c, 2};
%!     args{defects{d, 1}} = defects{d, 2};
%!     expect_message (calls{c, 1}, args, defects{d, 3});
%!   end
%! end
%!error <^vesk_plate: Argument 3: dx\*dy is too large!$> vesk_plate ([-10 1 30], [10 1e308], [2 1e308 1e308 1], 32, [0.5 343 0])
%!error <^vesk_plate: Argument 2: a must be non-negative and finite!$> vesk_plate ([0 0 20], [-4 4], [0.5 0.5 0.05 200], 10, [1 1500 0])
%!error <^vesk_plate_mt: Argument 2: b must be non-negative and finite!$> vesk_plate_mt ([0 0 20], [4 -4], [0.5 0.5 0.05 200], 10, [1 1500 0], 2)
%!error <^vesk_disc: Argument 2: R must be non-negative and finite!$> vesk_disc ([0 0 20], -2, [0.5 0.5 0.05 200], 10, [1 1500 0])
%!error <^vesk_disc_mt: Argument 2: R must be non-negative and finite!$> vesk_disc_mt ([0 0 20], -2, [0.5 0.5 0.05 200], 10, [1 1500 0], 2)
%!error <^vesk_disc: Argument 5: cp must be positive and finite!$> vesk_disc ([0 0 50], 10, [1 1 0.05 200], 0, [1 0 0])
%!error <^disc_exact_avg: Argument 3: dt is too small!$> disc_exact_avg ([2 0 50], 5, [1e-321 4], 33.4, [1 1500], 10)
%!error <^disc_exact: Argument 5: v must be finite!$> disc_exact ([2 0 50], 5, [0.1 4], 33.4, [NaN 1500])
%!error <^disc_exact: Argument 5: v\*cp is too large!$> disc_exact ([2 0 50], 5, [0.1 4], 33.4, [1e300 1e10])
%!error <^disc_exact_avg: Argument 5: v\*cp\*dt is too large!$> disc_exact_avg ([0 0 4294967296], 1e308, [2^31 600], 5e-324, [1 realmax], 33.4)
%!error <^plate_exact: Argument 5: v must be finite!$> plate_exact ([2 0 50], [5 5], [0.1 4], 33.4, [Inf 1500])

## A CPU count that is no number.
%!error <^vesk_plate_mt: Argument 6 must be a double matrix!$> vesk_plate_mt ([0 0 20], [4 4], [0.5 0.5 0.05 200], 10, [1 1500 0], {4})
%!error <^vesk_disc_mt: Argument 6 must be a double matrix!$> vesk_disc_mt ([0 0 20], 2, [0.5 0.5 0.05 200], 10, [1 1500 0], struct ("n", 4))
%!error <^vesk_disc_mt: Argument 6 must be a double matrix!$> vesk_disc_mt ([0 0 20], 2, [0.5 0.5 0.05 200], 10, [1 1500 0], @sin)

## Long closed-form calls end soon after Ctrl-C, and the next call works.
%!test
%! ## Points near the rim of a large piston: every sample lies in the edge
%! ## part of the response, seconds of work in all.
%! P = [999 * ones(6000, 1), zeros(6000, 1), 20 + 1e-4 * (0:5999)'];
%! calls = {
%!   "disc_exact_avg", {[2 0 50], 5, [0.1 4], 33.4, [1 1500], 2^31 - 1};
%!   "plate_exact",    {P, [2000 2000], [0.1 10000], 14, [1 1500]};
%!   "disc_exact",     {P, 1000, [0.1 10000], 14, [1 1500]}};
%! ## The interrupt comes half a second in; a lost one would let the call run
%! ## its seconds of work (2.6 s and more here), and a loaded machine is given
%! ## a second and a half to end it.
%! for c = 1:rows (calls)
%!   system (sprintf ("(sleep 0.5; kill -INT %d) &", getpid ()));
%!   start = tic ();
%!   msg = message_of (calls{c, 1}, calls{c, 2});
%!   took = toc (start);
%!   assert (regexp (msg, ['^' calls{c, 1} ': CTRL-C pressed!\n?$']), 1);
%!   assert (took < 2, sprintf ("%s took %g s", calls{c, 1}, took));
%! end
%! H = disc_exact_avg ([2 0 50], 5, [0.1 4], 33.4, [1 1500], 10);
%! assert (size (H), [4 1]);

## The shared readers of the strips, focused pistons, shells and arrays.
%!error <^vesk_strip: Argument 5: v\*dx\*dy/dt is too large!$> vesk_strip ([0 0 20], 10, [0.5 0.5 0.05 400], 10, [1e308 1500 0])
%!error <^vesk_bowl_in: Argument 5: alpha is too large!$> vesk_bowl_in ([0 0 20], [5 10], [0.5 0.5 0.05 400], 10, [1 1500 1e308])
%!error <^vesk_tube_out_mt: Argument 3: dx\*dy is too large!$> vesk_tube_out_mt ([0 0 20], [10 6 8], [1e300 1e300 0.05 400], 10, [1 1500 0], 2)
%!error <^vesk_set_plate: Argument 6: alpha is too large!$> vesk_set_plate ([0 0 20], [0.5 4], [-1 0 0; 0 0 0; 1 0 0], [0.5 0.5 0.05 400], 10, [1 1500 1e308], 'x', 20, 'off', [0 0], 'off', [], 0)

## Array weights, given or from a law, and sparse centres.
%!error <^vesk_set_disc: Argument 12: w must be finite!$> vesk_set_disc ([0 0 20], 0.5, [-1 0 0; 0 0 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'off', [0 0], 'ud', [1 Inf 1], 0, 'ignore')
%!error <^vesk_set_disc: Argument 12: w\*v\*dx\*dy/dt is too large!$> vesk_set_disc ([0 0 20], 0.5, [-1 0 0; 0 0 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'off', [0 0], 'ud', [1 1e308 1], 0, 'ignore')
%!error <^vesk_set_disc: Argument 13: w must be finite!$> vesk_set_disc ([0 0 20], 0.5, [-1 0 0; 0 0 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'off', [0 0], 'gauss', [], -1e308, 'ignore')
%!error <^vesk_set_rings_mt: Argument 9: w must be finite!$> vesk_set_rings_mt ([0 0 20], [1 2 3], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'ud', [1 NaN 1], 0, 2, 'ignore')
%!error <^vesk_set_disc: Argument 3 must be a double matrix!$> vesk_set_disc ([0 0 20], 0.5, sparse (1e5, 3), [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'off', [0 0], 'off', [], 0, 'ignore')

## The taper and the medium's response.
%!error <^vesk_taper: Argument 3: p must be finite!$> vesk_taper ('gauss', 8, NaN)
%!error <^vesk_taper: Argument 3: w is too large!$> vesk_taper ('gauss', 8, -1e308)
%!error <^vesk_loss: Argument 2: dt is too small!$> vesk_loss ([1 2 20], [5e-324 100], 0, [1500 0])
%!error <^vesk_loss: Argument 4: alpha is too large!$> vesk_loss ([1 2 20], [0.05 100], 0, [1500 1e308])
%!error <^vesk_loss: Argument 1: r\*1000/cp/dt is too large!$> vesk_loss ([1 2 1e200], [0.05 100], 0, [1500 0])

## Column utilities and synthetic focusing: sparse data, a thread count without a number.
%!error <^colfilt_mt: Argument 3 must be a double matrix!$> colfilt_mt (ones (8, 3), [1 2], {2})
%!error <^colfilt_mt: Argument 1 must be a full real double matrix!$> colfilt_mt (sparse (1e5, 3), [1 2], 2)
%!error <^synthfocus: Argument 1 must be a double matrix!$> synthfocus (sparse (1e5, 3), [-1 0 0; 0 0 0; 1 0 0], 0, 0.05, 1500, [0 0 2; 0 0 3], 3)

## An empty signal with a filter is all zeros (the filter was copied past its array).
%!assert (specfilt_mt (zeros (0, 3), [1 2 3 4 5], 2), zeros (4, 3))
%!assert (specfilt_sum_mt (zeros (0, 3, 2), ones (5, 2), 2), zeros (4, 3))

## A lossy array on a very large cylinder ends (its pulses' table was probed for ever).
%!test
%! H = vesk_set_tube_in ([5.7 -2.86 4.21], [20 6 2^31], [-1.5 0 0; -0.5 0 0; 0.5 0 0; 1.5 0 0], [3 0.25 0.1 1000], 0, [0.5 1500 0.5], 'xy', 30, 'xy', [15 -5], 'triangle', [], 0, 'ignore');
%! assert (size (H), [1000 1]);
%! assert (all (isfinite (H)));

## An array element row of billions of surface elements ends soon after Ctrl-C.
%!test
%! system (sprintf ("(sleep 0.5; kill -INT %d) &", getpid ()));
%! start = tic ();
%! msg = message_of ("vesk_set_plate", {[3.6 7.3 14.5], [2^31 1], [-1.25 -0.625 0], [0.5 0.25 1 1000], 0, [1 1540 0], 'y', 20, 'x', [90 0], 'raised', [], 64, 'ignore'});
%! took = toc (start);
%! assert (regexp (msg, '^vesk_set_plate: CTRL-C pressed!\n?$'), 1);
%! assert (took < 2, sprintf ("took %g s", took));

## Points, start times, element centres and "ud" delays that are no number or
## infinite are refused, naming the argument, whatever the level: under
## "ignore" a NaN point gave a column of zeros and status 0.
%!function calls = point_calls ()
%!  P = [0 0 20; 2 1 30];
%!  S = [0.5 0.5 0.05 200];
%!  S4 = [0.1 0.1 0.05 400];
%!  M = [1 1500 0];
%!  C = [-1 0 0; 0 0 0; 1 0 0];
%!  drive = {'x', 20, 'x', [5 0], 'gauss', [], 1};
%!  A = ones (100, 3);
%!  ob = "the observation points";
%!  calls = {
%!    "vesk_plate",        {P, [4 4], S, 10, M, "ignore"},                        1, 4, ob;
%!    "vesk_disc_mt",      {P, 2, S, 10, M, 2, "ignore"},                         1, 4, ob;
%!    "vesk_strip",        {P, 4, S, 10, M, "ignore"},                            1, 4, ob;
%!    "vesk_plate_foc_mt", {P, [4 4], S, 10, M, 'x', 20, 2, "ignore"},            1, 4, ob;
%!    "vesk_disc_foc",     {P, 2, S, 10, M, 'xy', 20, "ignore"},                  1, 4, ob;
%!    "vesk_bowl_in",      {P, [4 10], S, 10, M, "ignore"},                       1, 4, ob;
%!    "vesk_bowl_out_mt",  {P, [4 10], S, 10, M, 2, "ignore"},                    1, 4, ob;
%!    "vesk_tube_in_mt",   {P, [4 3 8], S, 10, M, 2, "ignore"},                   1, 4, ob;
%!    "vesk_tube_out",     {P, [4 3 8], S, 10, M, "ignore"},                      1, 4, ob;
%!    "vesk_set_plate",    [{P, [0.5 4], C, S4, 10, M}, drive, {"ignore"}],       1, 5, ob;
%!    "vesk_set_disc_mt",  [{P, 0.5, C, S4, 10, M}, drive, {2, "ignore"}],        1, 5, ob;
%!    "vesk_set_tube_in",  [{P, [4 0.5 8], C, S4, 10, M}, drive, {"ignore"}],     1, 5, ob;
%!    "vesk_set_tube_out_mt", [{P, [4 0.5 8], C, S4, 10, M}, drive, {2, "ignore"}], 1, 5, ob;
%!    "vesk_set_rings",    {P, [1 2 3], S4, 10, M, 'on', 20, 'raised', [], 0.5, "ignore"}, 1, 4, ob;
%!    "plate_exact",       {P, [10 6], [0.05 300], 10, [1 1500]},                 1, 4, ob;
%!    "disc_exact",        {P, 5, [0.05 300], 10, [1 1500]},                      1, 4, ob;
%!    "disc_exact_avg",    {P, 5, [0.05 300], 10, [1 1500], 10},                  1, 4, ob;
%!    "vesk_loss",         {P, [0.05 300], 10, [1500 0.5]},                       1, 3, ob;
%!    "beamsum",           {P, [0.05 300], 10, 1500, "ignore"},                   1, 3, ob;
%!    "beamsum_set",       [{P, C, [0.05 300], 10, 1500}, drive, {"ignore"}],     1, 4, ob;
%!    "synthfocus",        {A, C, 0, 0.05, 1500, P, 4},                           6, 3, "the image points";
%!    "synthfocus_mt",     {A, C, 0, 0.05, 1500, P, 4, 2},                        6, 3, "the image points"};
%!endfunction

%!test
%! calls = point_calls ();
%! for c = 1:rows (calls)
%!   [name, args, at, dat, what] = calls{c, :};
%!   feval (name, args{:});  # the sound call
%!   for bad = [NaN Inf -Inf]
%!     for col = 1:3
%!       a = args;
%!       a{at}(2, col) = bad;
%!       expect_message (name, a, sprintf ("Argument %d: %s must be finite!", at, what));
%!     end
%!     a = args;
%!     a{dat} = bad;
%!     expect_message (name, a, sprintf ("Argument %d: the start times must be finite!", dat));
%!     a{dat} = [10 bad 10](1:(2 + (dat == 3 && at == 6)));  # one per point (per A-scan)
%!     expect_message (name, a, sprintf ("Argument %d: the start times must be finite!", dat));
%!   end
%! end

%!error <^vesk_plate: Argument 1: the observation points must be finite!$> vesk_plate ([0 0 NaN], [1 1], [1 1 1 3], 0, [1 1000 0])
%!error <^vesk_plate: Argument 4: the start times must be finite!$> vesk_plate ([0 0 1], [1 1], [1 1 1 3], NaN, [1 1000 0], "ignore")
%!error <^disc_exact: Argument 4: the start times must be finite!$> disc_exact ([0 0 20], 5, [0.05 300], NaN, [1 1500])
%!error <^plate_exact: Argument 1: the observation points must be finite!$> plate_exact ([0 0 NaN], [10 6], [0.05 300], 10, [1 1500])
%!error <^beamsum: Argument 1: the observation points must be finite!$> beamsum ([0 Inf 20], [0.05 300], 10, 1500, "ignore")
%!error <^vesk_set_disc: Argument 3: the element centres must be finite!$> vesk_set_disc ([0 0 20], 0.5, [-1 0 0; 0 NaN 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'off', [0 0], 'off', [], 0, 'ignore')
%!error <^beamsum_set: Argument 2: the element centres must be finite!$> beamsum_set ([0 0 20], [-1 0 0; 0 0 Inf; 1 0 0], [0.05 300], 10, 1500, 'off', 20, 'off', [0 0], 'off', [], 0)
%!error <^synthfocus_mt: Argument 2: the transducer positions must be finite!$> synthfocus_mt (ones (100, 3), [-1 0 0; NaN 0 0; 1 0 0], 0, 0.05, 1500, [0 0 20], 4, 2)

## "ud" focusing delays, and the depths, angles, window parameters and
## apertures that the chosen law reads; a law that does not read the value
## leaves it free.
%!error <^vesk_set_plate: Argument 8: the focusing delays must be finite!$> vesk_set_plate ([0 0 20], [0.5 4], [-1 0 0; 0 0 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'ud', [0 NaN 0], 'off', [0 0], 'off', [], 0, 'ignore')
%!error <^vesk_set_rings_mt: Argument 7: the focusing delays must be finite!$> vesk_set_rings_mt ([0 0 20], [1 2 3], [0.1 0.1 0.05 400], 10, [1 1500 0], 'ud', [0 Inf 0], 'off', [], 0, 2, 'ignore')
%!error <^beamsum_set: Argument 7: the focusing delays must be finite!$> beamsum_set ([0 0 20], [-1 0 0; 0 0 0; 1 0 0], [0.05 300], 10, 1500, 'ud', [NaN 0 0], 'off', [0 0], 'off', [], 0)
%!error <^vesk_plate_foc: Argument 7: F must be finite!$> vesk_plate_foc ([0 0 20], [4 4], [0.5 0.5 0.05 200], 10, [1 1500 0], 'x', NaN)
%!error <^vesk_disc_foc_mt: Argument 7: F must be finite!$> vesk_disc_foc_mt ([0 0 20], 2, [0.5 0.5 0.05 200], 10, [1 1500 0], 'xy', Inf, 2)
%!error <^vesk_set_tube_in: Argument 8: F must be finite!$> vesk_set_tube_in ([0 0 20], [4 0.5 8], [-1 0 0; 0 0 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'x+y', NaN, 'off', [0 0], 'off', [], 0)
%!error <^vesk_set_rings: Argument 7: F must be finite!$> vesk_set_rings ([0 0 20], [1 2 3], [0.1 0.1 0.05 400], 10, [1 1500 0], 'on', NaN, 'off', [], 0)
%!error <^beamsum_set: Argument 7: F must be finite!$> beamsum_set ([0 0 20], [-1 0 0; 0 0 0; 1 0 0], [0.05 300], 10, 1500, 'y', -Inf, 'off', [0 0], 'off', [], 0)
%!error <^vesk_set_plate_mt: Argument 10: theta must be finite!$> vesk_set_plate_mt ([0 0 20], [0.5 4], [-1 0 0; 0 0 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'x', [NaN 0], 'off', [], 0, 2)
%!error <^vesk_set_disc: Argument 10: phi must be finite!$> vesk_set_disc ([0 0 20], 0.5, [-1 0 0; 0 0 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'xy', [5 Inf], 'off', [], 0)
%!error <^beamsum_set: Argument 9: theta must be finite!$> beamsum_set ([0 0 20], [-1 0 0; 0 0 0; 1 0 0], [0.05 300], 10, 1500, 'off', 20, 'x', [NaN 0], 'off', [], 0)
%!error <^vesk_set_tube_out_mt: Argument 13: p must be finite!$> vesk_set_tube_out_mt ([0 0 20], [4 0.5 8], [-1 0 0; 0 0 0; 1 0 0], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'off', [0 0], 'raised', [], NaN, 2)
%!error <^vesk_set_rings: Argument 10: p must be finite!$> vesk_set_rings ([0 0 20], [1 2 3], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'gauss', [], Inf)
%!error <^beamsum_set: Argument 12: p must be finite!$> beamsum_set ([0 0 20], [-1 0 0; 0 0 0; 1 0 0], [0.05 300], 10, 1500, 'off', 20, 'off', [0 0], 'gauss', [], NaN)
%!error <^synthfocus: Argument 7: the aperture must be finite!$> synthfocus (ones (100, 3), [-1 0 0; 0 0 0; 1 0 0], 0, 0.05, 1500, [0 0 20], NaN)
%!error <^synthfocus_mt: Argument 7: the aperture must be finite!$> synthfocus_mt (ones (100, 3), [-1 0 0; 0 0 0; 1 0 0], 0, 0.05, 1500, [0 0 20], Inf, 2)
%!test
%! C = [-1 0 0; 0 0 0; 1 0 0];
%! H = vesk_plate_foc ([0 0 20], [4 4], [0.5 0.5 0.05 200], 10, [1 1500 0], 'off', NaN, 'ignore');
%! assert (size (H), [200 1]);
%! H = vesk_set_disc ([0 0 20], 0.5, C, [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', NaN, 'y', [NaN 5], 'triangle', [], NaN, 'ignore');
%! assert (size (H), [400 1]);
%! H = vesk_set_rings ([0 0 20], [1 2 3], [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', NaN, 'clamped', [], NaN, 'ignore');
%! assert (size (H), [400 1]);
%! H = beamsum_set ([0 0 20], C, [0.05 300], 10, 1500, 'off', NaN, 'off', [NaN NaN], 'off', [], NaN);
%! assert (size (H), [300 1]);

## An output that no memory can hold ends with the plug-in's own message,
## not Octave's "out of memory or dimension too large for Octave's index
## type": in an Octave of its own whose address space is cut (a sanitizer
## runtime reserves its address space up front, so not under one).
%!test
%! if (! isempty (strfind (getenv ("LD_PRELOAD"), "asan")))
%!   return;
%! end
%! octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%! if (! exist (octave, "file"))
%!   return;
%! end
%! toolbox = fileparts (which ("beamsum"));
%! calls = {"beamsum ([0 0 5; 1 0 5; 0 1 8], [0.1 1e9], 0, 1500)", "beamsum";
%!          "vesk_plate ([0 0 5; 1 0 5; 0 1 8], [1 1], [0.5 0.5 0.1 1e9], 0, [1 1500 0])", "vesk_plate";
%!          "vesk_disc_mt ([0 0 5; 1 0 5; 0 1 8], 1, [0.5 0.5 0.1 1e9], 0, [1 1500 0], 2)", "vesk_disc_mt";
%!          "disc_exact ([0 0 5; 1 0 5; 0 1 8], 1, [0.1 1e9], 0, [1 1500])", "disc_exact";
%!          "vesk_loss ([0 0 5; 1 0 5; 0 1 8], [0.1 1e9], 0, [1500 0])", "vesk_loss";
%!          "vesk_taper ('triangle', 1e9, 0)", "vesk_taper"};
%! script = [tempname() ".m"];
%! f = fopen (script, "w");
%! fprintf (f, "addpath ('%s');\n", toolbox);
%! for c = 1:rows (calls)
%!   fprintf (f, "try, %s; disp ('no error'); catch e, disp (e.message); end\n", calls{c, 1});
%! end
%! fclose (f);
%! [status, out] = system (sprintf ("ulimit -v 3000000; '%s' --no-gui --norc --quiet --no-history '%s' 2>/dev/null", octave, script));
%! delete (script);
%! lines = strsplit (strtrim (out), "\n");
%! assert (numel (lines) >= rows (calls), out);
%! for c = 1:rows (calls)
%!   assert (lines{c}, [calls{c, 2} ": Not enough memory for the output matrix!"]);
%! end

## An array of three dimensions where a matrix is expected: Octave gives it
## as rows x (the product of the others), so 2 x 3 x 2 points read as 2
## points of 6 columns.
%!error <^vesk_plate: Argument 1 must be a matrix with 3 columns \(x, y, z\)!$> vesk_plate (ones (2, 3, 2), [4 4], [0.5 0.5 0.05 200], 10, [1 1500 0])
%!error <^disc_exact: Argument 1 must be a matrix with 3 columns \(x, y, z\)!$> disc_exact (ones (2, 3, 2), 5, [0.05 300], 10, [1 1500])
%!error <^beamsum: Argument 1 must be a matrix with 3 columns \(x, y, z\)!$> beamsum (ones (1, 3, 2), [0.05 300], 10, 1500)
%!error <^vesk_set_disc: Argument 3 must a \(number of array elements\) x 3 matrix!$> vesk_set_disc ([0 0 20], 0.5, ones (3, 1, 3), [0.1 0.1 0.05 400], 10, [1 1500 0], 'off', 20, 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 2 must be a double matrix!$> beamsum_set ([0 0 20], ones (3, 1, 3), [0.05 300], 10, 1500, 'off', 20, 'off', [0 0], 'off', [], 0)
%!error <^synthfocus: Argument 1 must be a double matrix!$> synthfocus (ones (100, 1, 3), [-1 0 0; 0 0 0; 1 0 0], 0, 0.05, 1500, [0 0 20], 4)
%!error <^synthfocus_mt: Argument 6 must be a double matrix!$> synthfocus_mt (ones (100, 3), [-1 0 0; 0 0 0; 1 0 0], 0, 0.05, 1500, ones (2, 3, 2), 4, 2)
