%% beamsum in GNU Octave:
%%   [H, err] = beamsum(Ro, [dt nt], delay, cp, level)
%% With cp = 1000 m/s and dt = 1 us a point at distance r mm lands on sample r.

%!test
%! ## One unit sample at the travel time; halves go to the even sample.
%! Ro = [0 0 0; 3 4 12; 0 0 12.5; 0 0 13.5];
%! [H, err] = beamsum(Ro, [1 20], 0, 1000);
%! want = zeros(20, 4);
%! want(1, 1) = 1; want(14, 2) = 1; want(13, 3) = 1; want(15, 4) = 1;
%! assert(H, want);
%! assert(err, 0);

%!test
%! ## [dt; nt] as a column, nt truncated, a delay matrix of any shape, in storage order.
%! H = beamsum([0 0 5; 0 0 6; 0 0 7; 0 0 8], [1; 10.9], [0 1; 2 3], 1000);
%! assert(size(H), [10 4]);
%! assert(find(H(:)) - 10 * (0:3)', [6; 5; 7; 6]);

%!test
%! ## Outside the window: warn prints and returns -2, ignore is silent and -3.
%! Ro = [0 0 5; 0 0 30; 0 0 0];
%! out = evalc('[H, err] = beamsum(Ro, [1 20], [0 0 1], 1000, ''warn'');');
%! assert(out, sprintf('Delay out of bounds (offset = 11 samples)\nDelay out of bounds (offset = -1 samples)\n'));
%! assert(err, -2);
%! assert(H(:, 2:3), zeros(20, 2));
%! assert(H(6, 1), 1);
%! out = evalc('[H, err] = beamsum(Ro, [1 20], [0 0 1], 1000, ''ignore'');');
%! assert(out, '');
%! assert(err, -3);

%!test
%! ## Stop (the default): the report, then an error and no output.
%! H = [];
%! out = evalc('try, H = beamsum([0 0 20], [1 20], 0, 1000); catch, end');
%! assert(isempty(H));
%! assert(out, sprintf('Delay out of bounds (offset = 1 samples)\n'));

%!error <^beamsum: beamsum requires 4 or 5 input arguments!$> beamsum([0 0 1], [1 10], 0)
%!error <^beamsum: Too many output arguments for beamsum!$> [a, b, c] = beamsum([0 0 1], [1 10], 0, 1500)
%!error <^beamsum: Argument 1 must be a matrix with 3 columns \(x, y, z\)!$> beamsum([0 1], [1 10], 0, 1500)
%!error <^beamsum: Argument 2 must be a vector of length 2!$> beamsum([0 0 1], [1 10 1], 0, 1500)
%!error <^beamsum: Argument 2: dt must be positive and finite!$> beamsum([0 0 1], [0 10], 0, 1500)
%!error <^beamsum: Argument 2: the number of samples must be from 0 to 2147483647!$> beamsum([0 0 1], [1 NaN], 0, 1500)
%!error <^beamsum: Argument 3 must be a scalar or a vector with a length equal to the number of observation points!$> beamsum([0 0 1], [1 10], [0 0], 1500)
%!error <^beamsum: Argument 4 must be a scalar!$> beamsum([0 0 1], [1 10], 0, [1500 1])
%!error <^beamsum: Argument 4: cp must be positive and finite!$> beamsum([0 0 1], [1 10], 0, 0)
%!error <^beamsum: Argument 5 must be a string$> beamsum([0 0 1], [1 10], 0, 1500, 1)
%!error <^beamsum: Unknown error level!$> beamsum([0 0 1], [1 10], 0, 1500, 'Stop')
%!error <^beamsum: Unknown error level!$> beamsum([0 0 1], [1 10], 0, 1500, 'stop ')
