%% vesk_loss in GNU Octave:
%%   H = vesk_loss(Ro, [dt nt], delay, [cp alpha])

%!test
%! ## 1.5 mm at 1500 m/s, dt 0.1 us: T = 10, the unit pulse at sample 11
%! ## (index 12); lossy columns sum to 1 and peak at or after it.
%! H = vesk_loss([0 0 1.5], [0.1 64], 0, [1500 0]);
%! assert(H, [zeros(11, 1); 1; zeros(52, 1)], 1e-14);
%! H = vesk_loss([0 0 30; 3 4 60], [0.05 256], [18 38], [1500 0.5]);
%! assert(sum(H), [1 1], 1e-12);
%! [~, k] = max(H);
%! assert(all(k >= 22));

%!test
%! ## A late window start puts the pulse near the end (placed circularly);
%! ## nt = 1 gives [1]; [dt; nt] is read like [dt nt] and nt is truncated.
%! H = vesk_loss([0 0 1.5], [0.05 256], 2, [1500 0.5]);
%! [~, k] = max(H);
%! assert(k, 238);
%! assert(vesk_loss([1 2 3; 0 0 9], [0.1 1], 0, [1500 0.5]), [1 1], 1e-15);
%! assert(size(vesk_loss([0 0 1], [0.1; 64.9], 0, [1500 0.5])), [64 1]);

%!error <^vesk_loss: vesk_loss requires 4 input arguments!$> vesk_loss([0 0 1], [0.1 16], 0)
%!error <^vesk_loss: vesk_loss requires one output argument!$> [a, b] = vesk_loss([0 0 1], [0.1 16], 0, [1500 0.5])
%!error <^vesk_loss: Argument 2 must be a vector of length 2!$> vesk_loss([0 0 1], 0.1, 0, [1500 0.5])
%!error <^vesk_loss: Argument 3 must be a scalar or a vector with a length equal to the number of observation points!$> vesk_loss([0 0 1], [0.1 16], [0 1], [1500 0.5])
%!error <^vesk_loss: Argument 4 must be a vector of length 2!$> vesk_loss([0 0 1], [0.1 16], 0, [1500 0.5 1])

%!test
%! % Many points: Ctrl-C ends the call between two of them, and the next
%! % call works.
%! P = [zeros(2e5, 2) linspace(10, 60, 2e5)'];
%! system (sprintf ("(sleep 0.5; kill -INT %d) &", getpid ()));
%! msg = "";
%! t0 = tic ();
%! try
%!   H = vesk_loss (P, [0.05 512], 0, [1500 0.5]);
%! catch e
%!   msg = e.message;
%! end_try_catch
%! assert (regexp (msg, '^vesk_loss: CTRL-C pressed!\n?$'), 1);
%! assert (toc (t0) < 5);
%! H = vesk_loss ([0 0 10], [0.05 512], 0, [1500 0.5]);
%! assert (all (isfinite (H)));

%!test
%! % One long column (2^25 samples): its transform goes in short steps, so
%! % Ctrl-C ends the call soon whether it comes in the spectrum or in the
%! % transform (one FFTW execution of this length took seconds).
%! system (sprintf ("(sleep 1.5; kill -INT %d) &", getpid ()));
%! msg = "";
%! t0 = tic ();
%! try
%!   H = vesk_loss ([0 0 30], [0.05 2^25], 0, [1500 0.5]);
%! catch e
%!   msg = e.message;
%! end_try_catch
%! assert (regexp (msg, '^vesk_loss: CTRL-C pressed!\n?$'), 1);
%! assert (! exist ("H", "var"));
%! assert (toc (t0) < 1.5 + 5);
