%% specfilt_sum_mt in GNU Octave:
%%   [Y, wisdom] = specfilt_sum_mt(X, H, cpus)     X: M x N x P, H: Kf x P
%%   Y = specfilt_sum_mt(X, H, cpus, wisdom)
%%   specfilt_sum_mt(X, H, cpus, T)                T += the sums
%%   specfilt_sum_mt(X, H, cpus, T, wisdom)

%!function r = rel(a, b)
%!  r = max(abs(a(:) - b(:))) / max(max(abs(b(:))), realmin);
%!endfunction

%!function S = page_sum(X, H)
%!  S = 0;
%!  for p = 1:size(X, 3)
%!    S = S + conv2(X(:, :, p), H(:, p));
%!  end
%!endfunction

%!shared X, H, S
%! X = randn(200, 6, 4);
%! H = randn(33, 4);
%! S = page_sum(X, H);

%!test
%! ## The sum over pages: conv2 per page, the transform expression, and
%! ## specfilt_mt per page; every thread count.
%! L = 232;
%! F = real(ifft(sum(fft(X, L) .* reshape(fft(H, L), L, 1, 4), 3)));
%! for cpus = [1 2 5 6 40 Inf]
%!   Y = specfilt_sum_mt(X, H, cpus);
%!   assert(rel(Y, S) < 1e-10);
%!   assert(rel(Y, F) < 1e-10);
%! end
%! Z = 0;
%! for p = 1:4
%!   Z = Z + specfilt_mt(X(:, :, p), H(:, p), 2);
%! end
%! assert(rel(specfilt_sum_mt(X, H, 3), Z) < 1e-10);

%!test
%! ## A one-row H scales each page and sums them.
%! g = [2 -1 0.5 3];
%! assert(rel(specfilt_sum_mt(X, g, 2), sum(X .* reshape(g, 1, 1, 4), 3)) < 1e-10);

%!test
%! ## In place: always added, twice gives twice; wisdom in and out.
%! [Y, w] = specfilt_sum_mt(X, H, 2);
%! assert(ischar(w) && ! isempty(strfind(w, 'fftw_wisdom')));
%! T = ones(232, 6);
%! specfilt_sum_mt(X, H, 2, T);
%! specfilt_sum_mt(X, H, 3, T, w);
%! assert(rel(T, 1 + 2 * S) < 1e-10);
%! assert(rel(specfilt_sum_mt(X, H, 2, w), S) < 1e-10);
%! B = T + 0;
%! specfilt_sum_mt(X, H, 1, T);          # in place: T gets the sums again
%! assert(rel(T - B, S) < 1e-10);

%!test
%! ## Targets that are not full real double matrices, and in-place calls
%! ## with an output, are refused untouched.
%! for t = {single(ones(232, 6)), int32(ones(232, 6)), true(232, 6), sparse(ones(232, 6)), complex(ones(232, 6), 1)}
%!   T = t{1}; T0 = T;
%!   try
%!     specfilt_sum_mt(X, H, 2, T);
%!     error('not refused');
%!   catch err
%!     assert(err.message, 'specfilt_sum_mt: Argument 4 must be a full real double matrix!');
%!   end
%!   assert(isequal(T, T0) && strcmp(class(T), class(T0)));
%! end
%! T = ones(232, 6);
%! try
%!   a = specfilt_sum_mt(X, H, 2, T, '(fftw_wisdom)');
%! catch err
%!   assert(err.message, 'specfilt_sum_mt: No output arguments required for specfilt_sum_mt in in-place operating mode!');
%! end
%! assert(all(T(:) == 1));

%!test
%! ## Empty shapes give empty or zero results.
%! assert(size(specfilt_sum_mt(zeros(5, 0, 2), ones(3, 2), 2)), [7 0]);
%! assert(specfilt_sum_mt(zeros(0, 2, 2), ones(3, 2), 2), zeros(2, 2));

%!error <^specfilt_sum_mt: specfilt_sum_mt requires 3 to 5 input arguments!$> specfilt_sum_mt(1, 1)
%!error <^specfilt_sum_mt: Too many output arguments for specfilt_sum_mt!$> [a, b, c] = specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1)
%!error <^specfilt_sum_mt: No output arguments required for specfilt_sum_mt in in-place operating mode!$> a = specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1, zeros(2, 2))
%!error <^specfilt_sum_mt: Argument 1 should be a 3D Matrix$> specfilt_sum_mt(ones(2, 2), ones(1, 1), 1)
%!error <^specfilt_sum_mt: Argument 1 should be a 3D Matrix$> specfilt_sum_mt(ones(2, 2, 1), ones(1, 1), 1)
%!error <^specfilt_sum_mt: 3rd dimension of arg 1 must match the number of columns in arg 2$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 3), 1)
%!error <^specfilt_sum_mt: Argument 1 must be a full real double matrix!$> specfilt_sum_mt(single(ones(2, 2, 2)), ones(1, 2), 1)
%!error <^specfilt_sum_mt: Argument 2 must not be empty!$> specfilt_sum_mt(ones(2, 2, 2), zeros(0, 2), 1)
%!error <^specfilt_sum_mt: Argument 3 must be a scalar!$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), [1 1])
%!error <^specfilt_sum_mt: Argument 3 must be larger or equal to 1 \(min number of CPUs\)!$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 0)
%!error <^specfilt_sum_mt: The string in arg 4 do not seem to be in fftw wisdom format!$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1, 'x')
%!error <^specfilt_sum_mt: Wrong number of rows in argument 4!$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1, zeros(3, 2))
%!error <^specfilt_sum_mt: Wrong number of columns in argument 4!$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1, zeros(2, 3))
%!error <^specfilt_sum_mt: Arg 4 must be a matrix \(not a string\)$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1, 'x', '(fftw_wisdom)')
%!error <^specfilt_sum_mt: Argument 5 do not seem to be in fftw wisdom string format!$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1, zeros(2, 2), 1)
%!error <^specfilt_sum_mt: The string in arg 5 do not seem to be in fftw wisdom format!$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1, zeros(2, 2), 'x')
%!error <^specfilt_sum_mt: Failed to load fftw wisdom!$> specfilt_sum_mt(ones(2, 2, 2), ones(1, 2), 1, zeros(2, 2), '(fftw_wisdom nonsense)')

%!test
%! % The session's own fft keeps working after a call: its kept plans stay valid.
%! x = rand(481, 801);
%! F1 = fft(x);
%! specfilt_sum_mt(randn(16, 3, 2), ones(2, 2), 1);
%! specfilt_mt(randn(16, 3), [1; 2], 1);
%! F2 = fft(x);
%! assert(F2, F1);
