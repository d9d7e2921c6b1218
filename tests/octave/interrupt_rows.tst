%% Ctrl-C during a vesk_disc call whose rows hold no element:
%%   vesk_disc([0 0 50], 10, [100 dy 0.05 2000], 0, [1 1500 0])
%% dy = 1e-8 gives 2e9 empty rows (seconds of work), dy = 1e-12 gives 2e13
%% (hours): a background kill -INT must end either with the interrupt
%% message and no output, and the next call works.

%!test
%! for dy = [1e-8 1e-12]
%!   system (sprintf ("(sleep 0.5; kill -INT %d) &", getpid ()));
%!   msg = "";
%!   try
%!     H = vesk_disc ([0 0 50], 10, [100 dy 0.05 2000], 0, [1 1500 0]);
%!   catch e
%!     msg = e.message;
%!   end_try_catch
%!   assert (regexp (msg, '^vesk_disc: CTRL-C pressed!\n?$'), 1);
%!   assert (! exist ("H", "var"));
%! end
%! [H, err] = vesk_disc ([0 0 10], 1, [2 2 0.1 200], 0, [1 1000 0]);
%! assert (find (H), 101);
%! assert (err, 0);

%!test
%! % dy = eps: 2^53 rows for R = 1, most of them empty; the signal at 0.5 s
%! % ends the call well before a second has passed.
%! system (sprintf ("(sleep 0.5; kill -INT %d) &", getpid ()));
%! msg = "";
%! t0 = tic ();
%! try
%!   H = vesk_disc ([12 6 40; 7.5 0 60; -10 5 20], 1, [2 eps 0.01 1000], 32, [1 1500 0]);
%! catch e
%!   msg = e.message;
%! end_try_catch
%! assert (regexp (msg, '^vesk_disc: CTRL-C pressed!\n?$'), 1);
%! assert (toc (t0) < 5);
