%% beamsum_set in GNU Octave:
%%   [H, err] = beamsum_set(Ro, E, [dt nt], delay, cp, fmethod, focus, smethod, [theta phi],
%%                          amethod, apod, p, level)
%% With cp = 1000 m/s and dt = 1 us a distance of r mm is sample r.

%!shared Ro, E, off
%! Ro = [0 0 0; 3 4 12; 0 0 12.5; -5 2 9.25];
%! E = [0 0 0];
%! off = {'off', 0, 'off', [0 0], 'off', [], 0};

%!test
%! ## One element at the origin with every law off is beamsum.
%! [H, err] = beamsum_set(Ro, E, [1 20], [0 0.5 1 1.5], 1000, off{:});
%! assert(H, beamsum(Ro, [1 20], [0 0.5 1 1.5], 1000));
%! assert(err, 0);

%!test
%! ## Centroids: samples 10 and 13 give 11.5, to 12; 10 and 11 give 10.5, to 10.
%! H = beamsum_set([0 0 0], [0 0 10; 0 0 13], [1 40], 0, 1000, off{:});
%! assert(find(H), 13);
%! H = beamsum_set([0 0 0], [0 0 10; 0 0 11], [1 40], 0, 1000, off{:});
%! assert(find(H), 11);
%! ## Weights 3 and 1 at 10 and 20: 12.5, to 12.
%! H = beamsum_set([0 0 0], [0 0 10; 0 0 20], [1 40], 0, 1000, 'off', 0, 'off', [0 0], 'ud', [3 1], 0);
%! assert(find(H), 13);

%!test
%! ## A linear array focused at 20 mm puts every element's sample at the focus
%! ## on one index; steering by 90 degrees in x adds i + 4 samples to element i.
%! E = [(-4:4)' zeros(9, 2)];
%! H = beamsum_set([0 0 20], E, [1 40], 0, 1000, 'x', 20, 'off', [0 0], 'triangle', [], 0);
%! assert(find(H), 21);
%! H = beamsum_set([0 0 20], E, [1 40], 0, 1000, 'off', 0, 'x', [90 0], 'off', [], 0);
%! assert(find(H), 25);

%!test
%! ## Reports: an element past the window (warn), centroids outside it, none at all.
%! cases = {[0 0 10; 0 0 45], 'off', [], 'Delay out of bounds (offset = 6 samples)\n', 11
%!          [0 0 30; 0 0 20], 'ud', [2 -1], 'Centroid out of bounds (offset = 1 samples)\n', zeros(0, 1)
%!          [0 0 30; 0 0 20], 'ud', [1 -1], 'Centroid out of bounds (offset = 0 samples)\n', zeros(0, 1)
%!          [0 0 45], 'off', [], 'Delay out of bounds (offset = 6 samples)\nCentroid out of bounds (offset = 0 samples)\n', zeros(0, 1)};
%! for k = 1:rows(cases)
%!   [e, am, w, line, at] = cases{k, :};
%!   out = evalc('[H, err] = beamsum_set([0 0 0], e, [1 40], 0, 1000, ''off'', 0, ''off'', [0 0], am, w, 0, ''warn'');');
%!   assert(out, sprintf(line));
%!   assert(err, -2);
%!   assert(find(H), at);
%!   out = evalc('[H, err] = beamsum_set([0 0 0], e, [1 40], 0, 1000, ''off'', 0, ''off'', [0 0], am, w, 0, ''ignore'');');
%!   assert(out, '');
%!   assert(err, -3);
%!   H = [];
%!   out = evalc('try, H = beamsum_set([0 0 0], e, [1 40], 0, 1000, ''off'', 0, ''off'', [0 0], am, w, 0); catch, end');
%!   assert(isempty(H));
%!   assert(out(1:5), line(1:5));
%! end

%!test
%! ## "ud" focusing with one delay too few: the console line, then the error.
%! msg = '';
%! out = evalc('try, beamsum_set([0 0 1], [0 0 0; 1 0 0], [1 10], 0, 1500, ''ud'', 0, ''off'', [0 0], ''off'', [], 0); catch err, msg = err.message; end');
%! assert(out, sprintf('The time delay vector (argument 7) for user defined (''ud'') focusing\n'));
%! assert(msg, 'beamsum_set: delays must have the same length as the number of array elements.!');

%!error <^beamsum_set: beamsum_set requires 12 or 13 input arguments!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 'off', [])
%!error <^beamsum_set: Too many output arguments for beamsum_set !$> [a, b, c] = beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 2 must a \(number of array elements\) x 3 matrix!$> beamsum_set([0 0 1], [0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 3 must be a vector of length 2!$> beamsum_set([0 0 1], [0 0 0], 1, 0, 1500, 'off', 0, 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> beamsum_set([0 0 1], [0 0 0], [1 10], [0 0], 1500, 'off', 0, 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 5 must be a scalar!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, [], 'off', 0, 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 6 must be a string$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 1, 0, 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 7 to must be a scalar!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'x', [1 2], 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 7 to must be a scalar!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'X', [1 2], 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Unknown focusing method!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'X', 1, 'off', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 8 must be a string$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 2, [0 0], 'off', [], 0)
%!error <^beamsum_set: Unknown beamsteering method!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'x+y', [0 0], 'off', [], 0)
%!error <^beamsum_set: Argument 9 must be a vector of length 2!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', 0, 'off', [], 0)
%!error <^beamsum_set: Argument 10 must be a string$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 3, [], 0)
%!error <^beamsum_set: Unknown apodization method!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 'Gauss', [], 0)
%!error <^beamsum_set: The length of argument 11 \(apodization vector\) must be the same as the number of array elements!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 'ud', [1 1], 0)
%!error <^beamsum_set: Argument 12 must be a scalar$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 'off', [], [1 1])
%!error <^beamsum_set: Argument 13 must be a string$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 'off', [], 0, 1)
%!error <^beamsum_set: Unknown error level!$> beamsum_set([0 0 1], [0 0 0], [1 10], 0, 1500, 'off', 0, 'off', [0 0], 'off', [], 0, 'WARN')
