%% vesk_plate in GNU Octave:
%%   [H, err] = vesk_plate(Ro, [a b], [dx dy dt nt], delay, [v cp alpha], level)

%!test
%! [H, err] = vesk_plate([0 0 10], [1 1], [0.5 0.5 0.1 200], 0, [1 1500 0], 'warn');
%! assert(size(H), [200 1]);
%! assert(err, 0);
