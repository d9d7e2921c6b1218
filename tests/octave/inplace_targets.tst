%% In-place targets in GNU Octave: a target whose storage is shared with
%% other values, cached or not the caller's own is refused, and nothing
%% changes; a variable of its own is written in place.
%%   colfilt_mt(X, h, cpus, T), specfilt_mt(X, h, cpus, T),
%%   specfilt_sum_mt(X, H, cpus, T), blockput_mt(A, rows, cols, B, cpus)

%!function put_literal(k)
%!  T = [0 0 0];
%!  blockput_mt(T, [1 1], [1 3], [k k k], 1);
%!endfunction

%!function put_into_argument(A)
%!  blockput_mt(A, [1 1], [1 1], 7, 1);
%!endfunction

%!function filt_into_argument(T)
%!  colfilt_mt(ones(3, 2), 1, 1, T, '=');
%!endfunction

## The reproductions, blockput_mt: a literal in a loop, in a function called
## twice, a slice, a reshape, a transposed vector, a copied cell, a copied
## struct field, a function's argument, a cached index, a literal in the call.
%!error <^blockput_mt: Argument 1 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> for k = 1:3, T = [0 0 0]; blockput_mt(T, [1 1], [1 3], [k k k], 1); end
%!error <^blockput_mt: Argument 1 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> put_literal(1)
%!error <^blockput_mt: Argument 1 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> Big = zeros(4, 6); A = Big(:, 2:3); blockput_mt(A, [1 1], [1 1], 7, 1)
%!error <^blockput_mt: Argument 1 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> Big = zeros(4, 6); A = reshape(Big, 6, 4); blockput_mt(A, [1 1], [1 1], 7, 1)
%!error <^blockput_mt: Argument 1 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> v = zeros(1, 5); w = v'; blockput_mt(w, [1 1], [1 1], 7, 1)
%!error <^blockput_mt: Argument 1 is held by what is not a variable \(a literal, a cell element, a struct field\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> C = {zeros(2)}; D = C; blockput_mt(C{1}, [1 1], [1 1], 7, 1)
%!error <^blockput_mt: Argument 1 is held by what is not a variable \(a literal, a cell element, a struct field\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> s.f = zeros(2); t = s; blockput_mt(s.f, [1 1], [1 1], 7, 1)
%!error <^blockput_mt: Argument 1 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> M = zeros(2); put_into_argument(M)
%!error <^blockput_mt: Argument 1 has a cached index or matrix type that an in-place write would leave stale: make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> T = [1 2 3] + 0; v = 10:10:50; a = v(T); blockput_mt(T, [1 1], [1 3], [5 4 3], 1)
%!error <^blockput_mt: Argument 1 is held by what is not a variable \(a literal, a cell element, a struct field\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> blockput_mt([0 0 0], [1 1], [1 3], [5 4 3], 1)
%!error <^blockput_mt: Argument 1 has no storage of doubles of its own \(a range or a diagonal matrix\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> T = 1:3; blockput_mt(T, [1 1], [1 3], [5 4 3], 1)

## The same refusals through argument 4 of the convolutions.
%!error <^colfilt_mt: Argument 4 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> for k = 1:2, T = 0; colfilt_mt(k, 1, 1, T, '='); end
%!error <^colfilt_mt: Argument 4 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> filt_into_argument(zeros(3, 2))
%!error <^colfilt_mt: Argument 4 has a cached index or matrix type that an in-place write would leave stale: make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> T = [1 2 3]' + 0; v = 10:10:50; a = v(T); colfilt_mt(ones(3, 1), 1, 1, T, '=')
%!error <^specfilt_mt: Argument 4 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> Big = zeros(3, 4); T = Big(:, 1:2); specfilt_mt(ones(3, 2), 1, 1, T, '=')
%!error <^specfilt_mt: Argument 4 is held by what is not a variable \(a literal, a cell element, a struct field\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> C = {zeros(3, 2)}; D = C; specfilt_mt(ones(3, 2), 1, 1, C{1}, '=')
%!error <^specfilt_sum_mt: Argument 4 shares its storage with other values \(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> T = zeros(3, 2); B = T; specfilt_sum_mt(ones(3, 2, 2), [1 1], 1, T)
%!error <^specfilt_sum_mt: Argument 4 is held by what is not a variable \(a literal, a cell element, a struct field\): make an in-place target with T = zeros\(\.\.\.\) or T = T \+ 0 first!$> s.f = zeros(3, 2); t = s; specfilt_sum_mt(ones(3, 2, 2), [1 1], 1, s.f)

%!test
%! ## A refused call changes nothing: not the literal of the program, not the
%! ## matrix a slice or reshape comes from, not the copies of a cell or a
%! ## struct, not the caller's matrix, and the index form stays that of T.
%! for k = 1:3
%!   T = [0 0 0];
%!   assert(T, [0 0 0]);
%!   try, blockput_mt(T, [1 1], [1 3], [k k k], 1); catch, end
%! end
%! for k = 1:2
%!   try, put_literal(k); catch, end
%! end
%! Big = zeros(4, 6);
%! A = Big(:, 2:3); R = reshape(Big, 6, 4); w = Big(:, 1)';
%! for t = {A, R, w}
%!   X = t{1};
%!   try, blockput_mt(X, [1 1], [1 1], 7, 1); catch, end
%! end
%! assert(all(Big(:) == 0) && all(A(:) == 0) && all(R(:) == 0) && all(w == 0));
%! C = {zeros(2)}; D = C;
%! try, blockput_mt(C{1}, [1 1], [1 1], 7, 1); catch, end
%! s.f = zeros(2); u = s;
%! try, blockput_mt(s.f, [1 1], [1 1], 7, 1); catch, end
%! assert(all(D{1}(:) == 0) && all(C{1}(:) == 0) && all(u.f(:) == 0) && all(s.f(:) == 0));
%! M = zeros(2);
%! try, put_into_argument(M); catch, end
%! try, filt_into_argument(zeros(3, 2)); catch, end
%! assert(all(M(:) == 0));
%! T = [1 2 3] + 0; v = 10:10:50; a = v(T);
%! try, blockput_mt(T, [1 1], [1 3], [5 4 3], 1); catch, end
%! assert(T, [1 2 3]);
%! assert(v(T), [10 20 30]);

%!test
%! ## A variable of its own is written in place: a fresh one, one unshared
%! ## by T = T + 0 or by a write of its own, a slice whose matrix is gone,
%! ## a target that is an input too, and a temporary (its result is lost).
%! T = zeros(1, 3);
%! blockput_mt(T, [1 1], [1 3], [5 4 3], 1);
%! assert(T, [5 4 3]);
%! T = [0 0 0]; T = T + 0;
%! blockput_mt(T, [1 1], [1 3], [1 2 3], 1);
%! assert(T, [1 2 3]);
%! Y = zeros(3, 2); Z = Y; Y(1) = 0;
%! colfilt_mt(ones(3, 2), 2, 1, Y, '=');
%! assert(Y, 2 * ones(3, 2));
%! assert(Z, zeros(3, 2));
%! Big = zeros(3, 4); S = Big(:, 1:2); clear Big
%! specfilt_mt(ones(3, 2), 1, 1, S, '=');
%! assert(abs(S - 1) < 1e-12);
%! T = zeros(3, 2); T(2) = 1; v = 10:10:30; a = v(T + 1); # T + 1 is cached, T is not
%! specfilt_sum_mt(ones(3, 2, 2), [1 1], 1, T);   # two pages of ones
%! assert(abs(T - [2 2; 3 2; 2 2]) < 1e-12);
%! blockput_mt(zeros(2), [1 1], [1 1], 7, 1);
%! Y = randn(4, 3); Y0 = Y + 0;
%! colfilt_mt(Y, 2, 2, Y, '=');           # the target as an input too
%! assert(Y, 2 * Y0);
