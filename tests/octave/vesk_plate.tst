%% vesk_plate in GNU Octave:
%%   [H, err] = vesk_plate (Ro, [a b], [dx dy dt nt], delay, [v cp alpha], level)
%% Hand grids, a brute-force sum, the levels with their console lines, every
%% refusal with Octave's "vesk_plate: " prefix, and Ctrl-C from a background
%% kill -INT.

%!function w = weight (v, dA, r, dt)
%!  w = v * dA ./ (2 * pi * r) / dt * 1000;
%!endfunction

%!function H = brute_plate (Ro, a, b, dx, dy, dt, nt, delay, v, cp)
%!  ## Centres in carried sums, rows outer; one impulse per element at the
%!  ## nearest sample, halves to even.
%!  C = zeros (0, 2);
%!  yc = -b/2 + dy/2;
%!  while (yc <= b/2)
%!    xc = -a/2 + dx/2;
%!    while (xc <= a/2)
%!      C(end+1, :) = [xc, yc];
%!      xc = xc + dx;
%!    endwhile
%!    yc = yc + dy;
%!  endwhile
%!  No = rows (Ro);
%!  if (isscalar (delay))
%!    delay = repmat (delay, No, 1);
%!  endif
%!  H = zeros (nt, No);
%!  for i = 1:No
%!    r = sqrt ((Ro(i,1) - C(:,1)).^2 + (Ro(i,2) - C(:,2)).^2 + Ro(i,3)^2);
%!    p = (r * 1000 / cp - delay(i)) / dt;
%!    n = round (p);
%!    tie = abs (p - fix (p)) == 0.5;
%!    n(tie) = 2 * round (p(tie) / 2);
%!    assert (all (n >= 0 & n < nt), "the case should fit its window");
%!    H(:, i) = accumarray (n + 1, weight (v, dx * dy, r, dt), [nt, 1]);
%!  endfor
%!endfunction

%!function line = report (offset)
%!  line = sprintf ("SIR out of bounds (offset = %d samples)\n", offset);
%!endfunction

%!shared P, G, S, D, M
%! P = [0 0 1];
%! G = [1 1];
%! S = [0.5 0.5 0.1 100];
%! D = 0;
%! M = [1 1500 0];

## Four elements at (+-0.25, +-0.25): from (0.25, 0.25, 1) at 1 mm/us the
## distances 1, sqrt(1.25) twice and sqrt(1.5) land on samples 20, 22, 24;
## from (-0.25, 0.25, 0), on a centre: Inf at sample 0, then 10 and 14.
%!test
%! [H, err] = vesk_plate ([0.25 0.25 1; -0.25 0.25 0], [1 1], [0.5 0.5 0.05 30], 0, [1 1000 0]);
%! want = zeros (30, 2);
%! want(21, 1) = weight (1, 0.25, 1, 0.05);
%! want(23, 1) = 2 * weight (1, 0.25, sqrt (1.25), 0.05);
%! want(25, 1) = weight (1, 0.25, sqrt (1.5), 0.05);
%! want(1, 2) = Inf;
%! want(11, 2) = 2 * weight (1, 0.25, 0.5, 0.05);
%! want(15, 2) = weight (1, 0.25, sqrt (0.5), 0.05);
%! assert (H, want, -1e-14);
%! assert (err, 0);

## The brute-force sum, with delays of every accepted shape.
%!test
%! Ro = [0 0 20; 3 -1 15; -6 2 25; 1.5 4 -18];
%! delays = [12 9 15.5 11];
%! want = brute_plate (Ro, 8, 5, 0.1, 0.125, 0.02, 800, delays, 1.2, 1480);
%! for d = {delays, delays.', reshape(delays, 2, 2)}
%!   [H, err] = vesk_plate (Ro, [8 5], [0.1 0.125 0.02 800], d{1}, [1.2 1480 0]);
%!   assert (size (H), [800 4]);
%!   assert (max (abs (H(:) - want(:))) / max (abs (want(:))) <= 1e-12);
%!   assert (err, 0);
%! endfor
%! H = vesk_plate (Ro, [8; 5], [0.1; 0.125; 0.02; 800], 10, [1.2; 1480; 0]);
%! want = brute_plate (Ro, 8, 5, 0.1, 0.125, 0.02, 800, 10, 1.2, 1480);
%! assert (max (abs (H(:) - want(:))) / max (abs (want(:))) <= 1e-12);

## Carried sums: 1.5/0.2 keeps an eighth element, 0.9/0.2 drops a fifth.
%!test
%! H = vesk_plate ([0.1 0.2 2], [1.5 0.9], [0.2 0.2 0.01 200], 1, [1 1500 0]);
%! want = brute_plate ([0.1 0.2 2], 1.5, 0.9, 0.2, 0.2, 0.01, 200, 1, 1, 1500);
%! assert (max (abs (H - want)) / max (abs (want)) <= 1e-12);
%! [~, err] = vesk_plate ([0 0 1], [1.5 0.9], [0.2 0.2 0.01 0], 0, [1 1500 0], "ignore");
%! assert (err, -3);
%! s = evalc ('vesk_plate ([0 0 1], [1.5 0.9], [0.2 0.2 0.01 0], 0, [1 1500 0], "warn");');
%! assert (numel (strfind (s, "SIR out of bounds")), 8 * 4);

## Edge grids: a = 1, dx = 2 keeps one element at x = 0.5; dx = 3 none.
%!test
%! H = vesk_plate ([0.5 0 0; 0.5 0 2], [1 1], [2 1 1 5], 0, [1 1000 0]);
%! assert (H(:, 1), [Inf; 0; 0; 0; 0]);
%! assert (H(:, 2), [0; 0; weight(1, 2, 2, 1); 0; 0], -1e-14);
%! [H, err] = vesk_plate ([0 0 0.5], [1 1], [3 1 1 5], 0, [1 1000 0], "warn");
%! assert (H, zeros (5, 1));
%! assert (err, 0);
%! assert (vesk_plate ([0 0 0.5], [1 1], [1 3 1 5], 0, [1 1000 0]), zeros (5, 1));

## Halfway positions go to the even sample: r = 3, so (3 - delay)/dt is exact.
%!test
%! H = vesk_plate ([0 0 3; 0 0 3; 0 0 3], [1 1], [1 1 1 8], [0.5 -0.5 3.5], [1 1000 0]);
%! w = weight (1, 1, 3, 1);
%! assert (find (H(:, 1)), 3);   # 2.5 -> 2
%! assert (find (H(:, 2)), 5);   # 3.5 -> 4
%! assert (find (H(:, 3)), 1);   # -0.5 -> 0
%! assert (H([3 13 17]), [w w w], -1e-14);

## Sample counts: 10.9 gives 10; -0.5 gives 0, where every element reports.
%!test
%! assert (size (vesk_plate ([0 0 1; 0 0 2], G, [0.5 0.5 0.5 10.9], D, M)), [10 2]);
%! [H, err] = vesk_plate ([0 0 1; 0 0 2], G, [0.5 0.5 0.1 -0.5], D, M, "ignore");
%! assert (size (H), [0 2]);
%! assert (err, -3);
%! assert (size (vesk_plate (zeros (0, 3), G, S, D, M)), [100 0]);

## Levels: one element at sample nt under warn; reports of several elements
## and points; ignore is silent; everything inside gives 0 at every level.
%!test
%! s = evalc ('[H, err] = vesk_plate ([0 0 3], [1 1], [1 1 1 3], 0, [1 1000 0], "warn");');
%! assert (s, report (1));
%! assert (H, zeros (3, 1));
%! assert (err, -2);
%! Ro = [0.25 0.25 1; 0.25 0.25 0.5; 0.25 0.25 1];
%! args = {Ro, [1 1], [0.5 0.5 0.05 22], 0, [1 1000 0]};
%! s = evalc ('[H, err] = vesk_plate (args{:}, "warn");');
%! three = [report(3), report(1), report(1)];
%! assert (s, [three, three]);
%! assert (err, -2);
%! assert (H(21, 1), weight (1, 0.25, 1, 0.05), -1e-14);
%! s = evalc ('[H, err] = vesk_plate (args{:}, "ignore");');
%! assert (s, "");
%! assert (err, -3);
%! args{3}(4) = 30;
%! for level = {"stop", "warn", "ignore"}
%!   s = evalc ('[H, err] = vesk_plate (args{:}, level{1});');
%!   assert (s, "");
%!   assert (err, 0);
%! endfor

## Stop, named or by default: the report line, then an empty error, and no
## output.
%!test
%! args = {[0.25 0.25 1; 0.25 0.25 0.5], [1 1], [0.5 0.5 0.05 22], 0, [1 1000 0]};
%! for extra = {{"stop"}, {}}
%!   clear H;
%!   msg = "unset";
%!   s = evalc ('H = vesk_plate (args{:}, extra{1}{:});', 'msg = lasterr ();');
%!   assert (s, report (3));
%!   assert (any (strcmp (msg, {"", " "})));
%!   assert (! exist ("H", "var"));
%! endfor
%! ## The next call works.
%! [H, err] = vesk_plate ([0 0 1.5], [1 1], [1 1 0.1 20], 0, [1 1500 0]);
%! assert (H(11), weight (1, 1, 1.5, 0.1), -1e-14);
%! assert (err, 0);

## Huge sample positions are outside, with clamped offsets.
%!test
%! s = evalc ('[~, err] = vesk_plate ([0 0 1; 0 0 1; 0 0 1e300], [1 1], [1 1 1 3], [-1e300 1e300 0], [1 1000 0], "warn");');
%! assert (s, [report(2147483647), report(-2147483648), report(2147483647)]);
%! assert (err, -2);
## A point or a start time that is no number is refused before any report,
## whatever the level (it was reported at offset -2147483648).
%!error <^vesk_plate: Argument 1: the observation points must be finite!$> vesk_plate ([0 0 NaN; 0 0 1], [1 1], [1 1 1 3], 0, [1 1000 0], "ignore")
%!error <^vesk_plate: Argument 4: the start times must be finite!$> vesk_plate ([0 0 1; 0 0 1], [1 1], [1 1 1 3], [0 NaN], [1 1000 0])

## Refusals, in the order the inputs are read.
%!error <^vesk_plate: vesk_plate requires 5 or 6 input arguments!$> vesk_plate ()
%!error <^vesk_plate: vesk_plate requires 5 or 6 input arguments!$> vesk_plate (P, G, S, D)
%!error <^vesk_plate: vesk_plate requires 5 or 6 input arguments!$> vesk_plate (P, G, S, D, M, "warn", 1)
%!error <^vesk_plate: Too many output arguments for vesk_plate !$> [a, b, c] = vesk_plate (P, G, S, D, M)
%!error <^vesk_plate: Argument 1 must be a matrix with 3 columns \(x, y, z\)!$> vesk_plate ([0 1], G, S, D, M)
%!error <^vesk_plate: Argument 2: a must be non-negative and finite!$> vesk_plate (P, [Inf 1], S, D, M)
%!error <^vesk_plate: Argument 3: dx is too small for the side a!$> vesk_plate (P, [1e20 1], [1 1 0.1 10], D, M)
%!error <^vesk_plate: Argument 1 must be a double matrix!$> vesk_plate (int32 (P), G, S, D, M)
%!error <^vesk_plate: Argument 1 must be a double matrix!$> vesk_plate (single (P), G, S, D, M)
%!error <^vesk_plate: Argument 2 must be a vector of length 2!$> vesk_plate (P, [1 1 1], S, D, M)
%!error <^vesk_plate: Argument 2 must be a vector of length 2!$> vesk_plate (P, eye (2), S, D, M)
%!error <^vesk_plate: Argument 2 must be a vector of length 2!$> vesk_plate (P, 1, S, D, M)
%!error <^vesk_plate: Argument 2 must be a double matrix!$> vesk_plate (P, "ab", S, D, M)
%!error <^vesk_plate: Argument 2 must be a double matrix!$> vesk_plate (P, [true true], S, D, M)
%!error <^vesk_plate: Argument 3 must be a vector of length 4!$> vesk_plate (P, G, [0.5 0.5 0.1], D, M)
%!error <^vesk_plate: Argument 3 must be a vector of length 4!$> vesk_plate (P, G, [0.5 0.5; 0.1 100], D, M)
%!error <^vesk_plate: Argument 3 must be a double matrix!$> vesk_plate (P, G, single (S), D, M)
%!error <^vesk_plate: Argument 3: dx must be positive and finite!$> vesk_plate (P, G, [0 0.5 0.1 100], D, M)
%!error <^vesk_plate: Argument 3: dx must be positive and finite!$> vesk_plate (P, G, [-1 0.5 0.1 100], D, M)
%!error <^vesk_plate: Argument 3: dx must be positive and finite!$> vesk_plate (P, G, [NaN 0.5 0.1 100], D, M)
%!error <^vesk_plate: Argument 3: dy must be positive and finite!$> vesk_plate (P, G, [0.5 0 0.1 100], D, M)
%!error <^vesk_plate: Argument 3: dy must be positive and finite!$> vesk_plate (P, G, [0.5 Inf 0.1 100], D, M)
%!error <^vesk_plate: Argument 3: dt must be positive and finite!$> vesk_plate (P, G, [0.5 0.5 0 100], D, M)
%!error <^vesk_plate: Argument 3: dt must be positive and finite!$> vesk_plate (P, G, [0.5 0.5 -Inf 100], D, M)
%!error <^vesk_plate: Argument 3: the number of samples must be from 0 to 2147483647!$> vesk_plate (P, G, [0.5 0.5 0.1 -1], D, M)
%!error <^vesk_plate: Argument 3: the number of samples must be from 0 to 2147483647!$> vesk_plate (P, G, [0.5 0.5 0.1 NaN], D, M)
%!error <^vesk_plate: Argument 3: the number of samples must be from 0 to 2147483647!$> vesk_plate (P, G, [0.5 0.5 0.1 2^31], D, M)
%!error <^vesk_plate: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_plate ([P; P; P], G, S, [0 1], M)
%!error <^vesk_plate: Argument 4 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_plate (P, G, S, [], M)
%!error <^vesk_plate: Argument 4 must be a double matrix!$> vesk_plate (P, G, S, true, M)
%!error <^vesk_plate: Argument 5 must be a vector of length 3!$> vesk_plate (P, G, S, D, [1 1500])
%!error <^vesk_plate: Argument 5 must be a double matrix!$> vesk_plate (P, G, S, D, int32 (M))
%!error <^vesk_plate: Argument 6 must be a string$> vesk_plate (P, G, S, D, M, 1)
%!error <^vesk_plate: Unknown error level!$> vesk_plate (P, G, S, D, M, "Stop")
%!error <^vesk_plate: Unknown error level!$> vesk_plate (P, G, S, D, M, "stop ")
%!error <^vesk_plate: Unknown error level!$> vesk_plate (P, G, S, D, M, "")
%!error <^vesk_plate: Unknown error level!$> vesk_plate (P, G, S, D, M, repmat ("stop", 1, 500))
%!error <^vesk_plate: Argument 2 must be a vector of length 2!$> vesk_plate (P, 1, S, D, M, 1)
%!error <^vesk_plate: Argument 3: dx must be positive and finite!$> vesk_plate ([P; P; P], G, [0 0.5 0.1 100], [0 1], M)

## Ctrl-C: a background kill -INT ends a long call (about a minute and a
## half of work) with the interrupt message and no output; the next call works.
%!test
%! No = 100000;
%! Ro = [zeros(No, 2), 10 + 1e-6 * (0:No-1)'];
%! system (sprintf ("(sleep 1; kill -INT %d) &", getpid ()));
%! msg = "";
%! try
%!   H = vesk_plate (Ro, [1 1], [0.01 0.001 0.1 20], 6, [1 1500 0], "ignore");
%! catch e
%!   msg = e.message;
%! end_try_catch
%! assert (regexp (msg, '^vesk_plate: CTRL-C pressed!\n?$'), 1);
%! assert (! exist ("H", "var"));
%! [H, err] = vesk_plate ([0 0 1.5], [1 1], [1 1 0.1 20], 0, [1 1500 0]);
%! assert (H(11), weight (1, 1, 1.5, 0.1), -1e-14);
%! assert (err, 0);
