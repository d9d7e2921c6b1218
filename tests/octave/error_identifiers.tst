## Every error of a plug-in carries the identifier vesk:NAME:reason, so that
## a caller can tell the causes apart in a catch; the message stays the
## plug-in's own. Expected calls: feval (NAME, args{:}) with nout outputs.

%!function [id, msg] = failure_of (name, nout, args)
%!  id = "(no error)";
%!  msg = "";
%!  out = cell (1, nout);
%!  try
%!    [out{:}] = feval (name, args{:});
%!  catch err
%!    id = err.identifier;
%!    msg = err.message;
%!  end_try_catch
%!endfunction

## One row a cause: plug-in, outputs asked for, arguments, reason, message
## (without the "NAME: " that Octave puts before it).
%!test
%! P = [0 0 20; 2 1 30];
%! S = [0.5 0.5 0.05 200];
%! M = [1 1500 0];
%! E = [-1 0 0; 1 0 0];
%! X = ones (8, 2);
%! h = [1; 2];
%! T = zeros (9, 2);
%! [~, w] = specfilt_mt (X, h, 1);
%! half = w(1:floor (end / 2));  # looks like wisdom, but FFTW cannot read it
%! cases = {
%!   "vesk_plate",       1, {P, [4 4], S, 10, M, "ignore", "x"},  "nargin",   "vesk_plate requires 5 or 6 input arguments!";
%!   "synthfocus",       1, {1},                                    "nargin",   "synthfocus requires 7 input arguments!";
%!   "vesk_plate",       3, {P, [4 4], S, 10, M},                   "nargout",  "Too many output arguments for vesk_plate !";
%!   "vesk_tube_out_mt", 3, {P, [10 6 8], S, 0, M, 2},              "nargout",  "Too many output arguments for vesk_tube_out_mt !";
%!   "vesk_loss",        2, {[0 0 1.5], [0.1 64], 0, [1500 0]},     "nargout",  "vesk_loss requires one output argument!";
%!   "specfilt_mt",      1, {X, h, 1, T, "=", "-="},                "nargout",  "No output arguments required for specfilt_mt in in-place operating mode!";
%!   "vesk_plate",       1, {int32(P), [4 4], S, 10, M},            "notDouble", "Argument 1 must be a double matrix!";
%!   "vesk_disc",        1, {P, [2 2], S, 10, M},                   "notScalar", "Argument 2 must be a scalar!";
%!   "vesk_plate",       1, {P, [4], S, 10, M},                     "notVector", "Argument 2 must be a vector of length 2!";
%!   "vesk_plate",       1, {P, [4 4], S, [1 2 3], M},              "badSize",  "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!";
%!   "vesk_plate",       1, {[0 0], [4 4], S, 10, M},               "badSize",  "Argument 1 must be a matrix with 3 columns (x, y, z)!";
%!   "colfilt_mt",       0, {X, h, 1, zeros(3, 2)},                 "badSize",  "Wrong number of rows in argument 4!";
%!   "specfilt_sum_mt",  1, {ones(4, 2), 1, 1},                     "badSize",  "Argument 1 should be a 3D Matrix";
%!   "vesk_set_rings",   1, {P, [1 2], S, 4, M, "ud", [1 2 3], "off", [], 0}, "badSize", "delays must have the same length as the number of array elements.!";
%!   "vesk_plate",       1, {P, [4 4], S, 10, M, 3},                "notString", "Argument 6 must be a string";
%!   "vesk_plate",       1, {P, [4 4], S, 10, M, "Stop"},           "unknownErrorLevel", "Unknown error level!";
%!   "vesk_bowl_in_mt",  1, {P, [9 10], S, 10, M, 2, "x"},          "unknownErrorLevel", "vesk_bowl_in_mt: Unknown error level!";
%!   "vesk_plate_foc",   1, {P, [4 4], S, 10, M, "zz", 30},         "unknownMethod", "Unknown focusing method!";
%!   "vesk_set_plate",   1, {P, [0.6 0.8], E, S, 5, M, "off", 0, "zz", [0 0], "off", [], 0}, "unknownMethod", "Unknown beamsteering method!";
%!   "vesk_taper",       1, {"nope", 4, 0},                         "unknownMethod", "Unknown apodization level!";
%!   "vesk_taper",       1, {"ud", 4, 0},                           "unknownMethod", " 'ud'- (user defined) meaningless for this function!";
%!   "colfilt_mt",       0, {X, h, 1, T, "*="},                     "unknownMethod", "Non-valid string in arg 5!";
%!   "vesk_plate_mt",    1, {P, [4 4], S, 10, M, 0},                "badCpuCount", "Argument 6 must be larger or equal to 1 (min number of CPUs)!";
%!   "vesk_plate",       1, {P, [4 4], S, 10, [NaN 1500 0]},        "notFinite", "Argument 5: v must be finite!";
%!   "vesk_plate",       1, {P, [4 4], S, 10, [1e308 1500 0]},      "tooLarge", "Argument 5: v*dx*dy/dt is too large!";
%!   "vesk_plate",       1, {P, [4 4], [0 0.5 0.05 200], 10, M},    "outOfRange", "Argument 3: dx must be positive and finite!";
%!   "vesk_bowl_in",     1, {P, [12 10], S, 10, M},                 "outOfRange", "Argument 2: R must not be larger than Rc!";
%!   "vesk_tube_in",     1, {P, [10 20 8], S, 0, M},                "outOfRange", "Error in vesk_tube_in: the y-size, b, must be less than the diameter 2R!";
%!   "disc_exact_avg",   1, {P, 5, [0.05 300], 10, [1 1500], 1},    "outOfRange", "Number of intervals (argument 6) must be larger than one !";
%!   "beamsum",          1, {P, [1 20], 0, 0},                      "outOfRange", "Argument 4: cp must be positive and finite!";
%!   "blockput_mt",      0, {zeros(4), [0 1], [1 1], 1, 1},         "outOfRange", "1st element of argument 2 must be > 1!";
%!   "blockput_mt",      0, {zeros(4), [1 9], [1 1], ones(9, 1), 1}, "outOfRange", "One element of argument 2 exceeds row dimension of arg 1!";
%!   "specfilt_mt",      1, {X, h, 1, "bad"},                       "badWisdom", "The string in arg 4 do not seem to be in fftw wisdom format!";
%!   "specfilt_mt",      1, {X, h, 1, half},                        "badWisdom", "Failed to load fftw wisdom!";
%! };
%! for c = 1:rows (cases)
%!   [name, nout, args, reason, text] = cases{c, :};
%!   [id, msg] = failure_of (name, nout, args);
%!   assert (id, ["vesk:" name ":" reason], sprintf ("case %d (%s)", c, text));
%!   assert (msg, [name ": " text], sprintf ("case %d", c));
%! end

## An in-place call goes by name, with a target of its own (a target held by
## a cell or reached through feval is refused as shared).
%!test
%! X = ones (8, 2);
%! h = [1; 2];
%! [~, w] = specfilt_mt (X, h, 1);
%! half = w(1:floor (end / 2));
%! T = zeros (9, 2);
%! try
%!   specfilt_mt (X, h, 1, T, half, "-=");
%!   err = struct ("identifier", "(no error)", "message", "");
%! catch err
%! end_try_catch
%! assert (err.identifier, "vesk:specfilt_mt:badWisdom");
%! assert (err.message, "specfilt_mt: Failed to load fftw wisdom!");

## 'stop' and a contribution outside the window: the host shows the empty
## error as " ", as before, and the identifier says what stopped the call,
## in the serial plug-ins, their twins and beamsum alike.
%!test
%! M = [1 1500 0];
%! early = {[0 0 5], [10 10], [0.05 0.05 0.025 10], 1, M};
%! cases = {
%!   "vesk_plate",    early;
%!   "vesk_plate_mt", [early, {2}];
%!   "vesk_disc",     {[0 0 5], 5, [0.05 0.05 0.025 10], 1, M};
%!   "vesk_disc_mt",  {[0 0 5], 5, [0.05 0.05 0.025 10], 1, M, 2};
%!   "beamsum",       {[0 0 5], [1 2], 0, 1000}};
%! for c = 1:rows (cases)
%!   name = cases{c, 1};
%!   [id, msg] = failure_of (name, 1, cases{c, 2});
%!   assert (id, ["vesk:" name ":outOfBounds"]);
%!   assert (msg, " ");
%! end

## Ctrl-C from another process ends a long call as interrupted.
%!test
%! system (sprintf ("(sleep 1; kill -INT %d) &", getpid ()));
%! [id, msg] = failure_of ("vesk_set_plate", 1, {[3.6 7.3 14.5], [2^31 1], [-1.25 -0.625 0], [0.5 0.25 1 1000], 0, [1 1540 0], 'y', 20, 'x', [90 0], 'raised', [], 64, 'ignore'});
%! assert (id, "vesk:vesk_set_plate:interrupted");
%! assert (regexp (msg, '^vesk_set_plate: CTRL-C pressed!\n?$'), 1);

## A caller tells the causes apart by the identifier alone.
%!test
%! reasons = {};
%! for level = {"ignore", "Stop", 7}
%!   try
%!     vesk_plate ([0 0 20], [4 4], [0.5 0.5 0.05 200], 10, [1 1500 0], level{1});
%!     reasons{end+1} = "none";
%!   catch err
%!     switch (err.identifier)
%!       case "vesk:vesk_plate:unknownErrorLevel"
%!         reasons{end+1} = "level";
%!       case "vesk:vesk_plate:notString"
%!         reasons{end+1} = "text";
%!     endswitch
%!   end_try_catch
%! end
%! assert (reasons, {"none", "level", "text"});
