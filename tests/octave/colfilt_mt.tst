%% colfilt_mt in GNU Octave:
%%   Y = colfilt_mt(X, H, cpus)
%%   colfilt_mt(X, H, cpus, T)          in place, the mode last set
%%   colfilt_mt(X, H, cpus, T, mode)    mode '=', '+=' or '-=', kept

%!function r = rel(a, b)
%!  r = max(abs(a(:) - b(:))) / max(max(abs(b(:))), realmin);
%!endfunction

%!shared X, h, Hm
%! X = randn(300, 7);
%! h = randn(40, 1);
%! Hm = randn(40, 7);

%!test
%! ## Out of place: conv2 and conv column by column, every thread count.
%! for cpus = [1 2 3 7 40 Inf 1e10 2.9]
%!   assert(rel(colfilt_mt(X, h, cpus), conv2(X, h)) < 1e-12);
%!   assert(rel(colfilt_mt(X, h', cpus), conv2(X, h)) < 1e-12);
%!   Y = colfilt_mt(X, Hm, cpus);
%!   for j = 1:7
%!     assert(rel(Y(:, j), conv(X(:, j), Hm(:, j))) < 1e-12);
%!   end
%! end

%!test
%! ## A large result is made by Octave itself and written in place: each call
%! ## gives a fresh matrix of the caller's own, and a zeros on the path does
%! ## not stand in for Octave's.
%! Xl = randn(700, 200); hl = randn(9, 1);
%! d = tempname(); mkdir(d);
%! fid = fopen(fullfile(d, 'zeros.m'), 'w');
%! fprintf(fid, 'function z = zeros(varargin)\n  z = single(7);\nend\n');
%! fclose(fid);
%! quiet = warning('off', 'Octave:shadowed-function');
%! addpath(d);
%! unwind_protect
%!   Y1 = colfilt_mt(Xl, hl, 3);
%!   Y2 = colfilt_mt(Xl, hl, 3);
%! unwind_protect_cleanup
%!   rmpath(d); delete(fullfile(d, 'zeros.m')); rmdir(d);
%!   warning(quiet);
%! end_unwind_protect
%! assert(class(Y1), 'double');
%! assert(rel(Y1, conv2(Xl, hl)) < 1e-12);
%! Y2(1) = 0;
%! assert(rel(Y1, conv2(Xl, hl)) < 1e-12);
%! S = specfilt_mt(Xl, hl, 2);
%! assert(rel(S, conv2(Xl, hl)) < 1e-10);

%!test
%! ## A 1 x N row is one filter of N samples; a 1 x 1 filter scales.
%! r = randn(1, 7);
%! assert(size(colfilt_mt(X, r, 2)), [306 7]);
%! assert(rel(colfilt_mt(X, r, 2), conv2(X, r')) < 1e-12);
%! assert(colfilt_mt(X, 2.5, 3), 2.5 * X);

%!test
%! ## Empty shapes: no columns, no samples.
%! assert(size(colfilt_mt(zeros(5, 0), h, 4)), [44 0]);
%! assert(colfilt_mt(zeros(0, 3), [1; 2; 3], 2), zeros(2, 3));

%!test
%! ## The in-place modes, the mode kept between calls, and a fresh plug-in.
%! clear colfilt_mt
%! C = conv2(X, h);
%! T = ones(339, 7);
%! colfilt_mt(X, h, 2, T);               # a freshly loaded plug-in assigns
%! assert(rel(T, C) < 1e-12);
%! T = ones(339, 7);
%! colfilt_mt(X, h, 2, T, '+=');
%! assert(rel(T, 1 + C) < 1e-12);
%! colfilt_mt(X, h, 3, T);               # '+=' kept
%! assert(rel(T, 1 + 2 * C) < 1e-12);
%! colfilt_mt(X, h, 1, T, '-=');
%! assert(rel(T, 1 + C) < 1e-12);
%! colfilt_mt(X, h, 1, T, 17);           # input 5 not text: ignored, '-=' kept
%! assert(max(abs(T(:) - 1)) < 1e-12 * max(abs(C(:))));
%! clear colfilt_mt
%! colfilt_mt(X, h, 2, T);
%! assert(rel(T, C) < 1e-12);

%!test
%! ## "-=" after "+=" restores a target exactly when the products are exact.
%! Xi = round(10 * rand(50, 4)); hi = [1; -2; 3];
%! T = round(100 * rand(52, 4)); T0 = T + 0;  # T0 = T would share, and change with T
%! colfilt_mt(Xi, hi, 2, T, '+=');
%! colfilt_mt(Xi, hi, 2, T, '+=');
%! assert(T - T0, 2 * conv2(Xi, hi));
%! colfilt_mt(Xi, hi, 2, T, '-=');
%! colfilt_mt(Xi, hi, 2, T, '-=');
%! assert(T, T0);

%!test
%! ## A target that shares its storage with another variable is refused,
%! ## and neither changes; unshared first, T takes the result in place.
%! T = zeros(339, 7);
%! B = T;
%! try
%!   colfilt_mt(X, h, 2, T, '=');
%!   error('not refused');
%! catch err
%!   assert(err.message, ['colfilt_mt: Argument 4 shares its storage with other values (a copy, a slice or ' ...
%!                        'reshape, a literal, a caller''s argument): make an in-place target with ' ...
%!                        'T = zeros(...) or T = T + 0 first!']);
%! end
%! assert(all(B(:) == 0) && all(T(:) == 0));
%! T = zeros(339, 7); B = T; T(1) = T(1);
%! colfilt_mt(X, h, 2, T, '=');
%! assert(all(B(:) == 0));
%! assert(rel(T, conv2(X, h)) < 1e-12);

%!test
%! ## A target that is also an input: the result of the inputs as given.
%! Y = randn(20, 5); Y0 = Y + 0;
%! colfilt_mt(Y, 2, 3, Y, '=');
%! assert(Y, 2 * Y0);
%! colfilt_mt(Y, 1, 2, Y, '+=');
%! assert(Y, 4 * Y0);
%! x = randn(1, 5); H = randn(9, 5); H0 = H + 0;
%! colfilt_mt(x, H, 2, H, '=');          # M = 1: the filters are the target
%! assert(rel(H, H0 .* x) < 1e-12);

%!test
%! ## Targets that are not full real double matrices are refused untouched,
%! ## and so is an in-place call that asks for an output; a refused call
%! ## keeps the mode.
%! colfilt_mt(X, h, 2, zeros(339, 7), '-=');
%! targets = {single(zeros(339, 7)), int32(zeros(339, 7)), false(339, 7), ...
%!            sparse(339, 7), complex(zeros(339, 7), 1)};
%! for t = targets
%!   T = t{1}; T0 = T;
%!   try
%!     colfilt_mt(X, h, 2, T, '=');
%!     error('not refused');
%!   catch err
%!     assert(err.message, 'colfilt_mt: Argument 4 must be a full real double matrix!');
%!   end
%!   assert(isequal(T, T0));
%!   assert(strcmp(class(T), class(T0)));
%! end
%! T = ones(339, 7);
%! try
%!   r = colfilt_mt(X, h, 2, T, '=');
%! catch err
%!   assert(err.message, 'colfilt_mt: No output arguments required for colfilt_mt in in-place operating mode!');
%! end
%! assert(all(T(:) == 1));
%! colfilt_mt(X, h, 2, T);               # still '-=' from the first call
%! assert(rel(T, 1 - conv2(X, h)) < 1e-11);

%!test
%! ## Ctrl-C from another process during a long in-place call: each column
%! ## holds either its old values or its convolution; the next call works.
%! N = 3000; M = 4096;
%! T = ones(2 * M - 1, N);
%! tri = [1:M (M-1):-1:1]';
%! system(sprintf('(sleep 0.5; kill -INT %d) &', getpid()));  # the call takes seconds
%! msg = '';
%! out = evalc('try, colfilt_mt(ones(M, N), ones(M, 1), 2, T, ''=''); catch err, msg = err.message; end');
%! assert(! isempty(strfind(msg, 'CTRL-C pressed!')), msg);
%! assert(! isempty(strfind(out, 'colfilt_mt: thread for column 1 -> 1500 bailing out!')), out);
%! assert(! isempty(strfind(out, 'colfilt_mt: thread for column 1501 -> 3000 bailing out!')), out);
%! done = all(T == tri, 1);
%! untouched = all(T == 1, 1);
%! assert(all(done | untouched));
%! assert(any(done) && any(untouched));
%! assert(colfilt_mt([1; 2], [1; 1], 2), [1; 3; 2]);

%!error <^colfilt_mt: colfilt_mt requires 3 to 5 input arguments!$> colfilt_mt(1, 1)
%!error <^colfilt_mt: colfilt_mt requires 3 to 5 input arguments!$> colfilt_mt(1, 1, 1, 1, '=', 1)
%!error <^colfilt_mt: Too many output arguments for colfilt_mt!$> [a, b] = colfilt_mt(1, 1, 1)
%!error <^colfilt_mt: No output arguments required for colfilt_mt in in-place operating mode!$> a = colfilt_mt(1, 1, 1, 0)
%!error <^colfilt_mt: Arg 4 must be a matrix \(not a string\)$> colfilt_mt(1, 1, 1, 'a')
%!error <^colfilt_mt: Non-valid string in arg 5!$> colfilt_mt(1, 1, 1, 0, '+= ')
%!error <^colfilt_mt: Non-valid string in arg 5!$> colfilt_mt(1, 1, 1, 0, '')
%!error <^colfilt_mt: Argument 2 must be a vector or a matrix with as many columns as argument 1!$> colfilt_mt(ones(4, 3), ones(2, 2), 1)
%!error <^colfilt_mt: Argument 2 must not be empty!$> colfilt_mt(ones(4, 3), zeros(0, 1), 1)
%!error <^colfilt_mt: Argument 1 must be a full real double matrix!$> colfilt_mt(single(ones(4, 3)), 1, 1)
%!error <^colfilt_mt: Argument 2 must be a full real double matrix!$> colfilt_mt(ones(4, 3), int8(1), 1)
%!error <^colfilt_mt: Argument 3 must be a scalar!$> colfilt_mt(ones(4, 3), 1, [1 2])
%!error <^colfilt_mt: Argument 3 must be larger or equal to 1 \(min number of CPUs\)!$> colfilt_mt(ones(4, 3), 1, 0.4)
%!error <^colfilt_mt: Argument 3 must be larger or equal to 1 \(min number of CPUs\)!$> colfilt_mt(ones(4, 3), 1, NaN)
%!error <^colfilt_mt: Argument 3 must be larger or equal to 1 \(min number of CPUs\)!$> colfilt_mt(ones(4, 3), 1, -Inf)
%!error <^colfilt_mt: Wrong number of rows in argument 4!$> colfilt_mt(ones(4, 3), [1 1], 1, zeros(4, 3))
%!error <^colfilt_mt: Wrong number of columns in argument 4!$> colfilt_mt(ones(4, 3), [1 1], 1, zeros(5, 2))

%!test
%! ## A refused in-place call changes nothing: after '-=', every refusal
%! ## (each naming '+=') leaves the target as it was, and the kept mode
%! ## still subtracts.
%! X = randn(12, 3);
%! h = randn(4, 1);
%! C = conv2(X, h);
%! T = ones(15, 3);
%! colfilt_mt(X, h, 2, T, '-=');
%! refusals = {
%!   "colfilt_mt(X, h, 2, 'T', '+=')",            'Arg 4 must be a matrix (not a string)'
%!   "colfilt_mt(X, h, 2, T, '+= ')",             'Non-valid string in arg 5!'
%!   "colfilt_mt(cat(3, X, X), h, 2, T, '+=')",   'Argument 1 must be a 2-D matrix!'
%!   "colfilt_mt(X, cat(3, h, h), 2, T, '+=')",   'Argument 2 must be a 2-D matrix!'
%!   "colfilt_mt(X, h, 2, cat(3, T, T), '+=')",   'Argument 4 must be a 2-D matrix!'
%!   "colfilt_mt(single(X), h, 2, T, '+=')",      'Argument 1 must be a full real double matrix!'
%!   "colfilt_mt(X, ones(4, 2), 2, T, '+=')",     'Argument 2 must be a vector or a matrix with as many columns as argument 1!'
%!   "colfilt_mt(X, int8(h), 2, T, '+=')",        'Argument 2 must be a full real double matrix!'
%!   "colfilt_mt(X, zeros(0, 1), 2, T, '+=')",    'Argument 2 must not be empty!'
%!   "colfilt_mt(X, h, [1 2], T, '+=')",          'Argument 3 must be a scalar!'
%!   "colfilt_mt(X, h, 0, T, '+=')",              'Argument 3 must be larger or equal to 1 (min number of CPUs)!'
%!   "colfilt_mt(X, h, 2, ones(14, 3), '+=')",    'Wrong number of rows in argument 4!'
%!   "colfilt_mt(X, h, 2, ones(15, 2), '+=')",    'Wrong number of columns in argument 4!'
%!   "colfilt_mt(X, h, 2, T + 1i, '+=')",         'Argument 4 must be a full real double matrix!'
%! };
%! for r = 1:rows(refusals)
%!   T = ones(15, 3);
%!   msg = '';
%!   try
%!     eval([refusals{r, 1} ';']);  # by name: a handle's argument would share T
%!   catch err
%!     msg = err.message;
%!   end_try_catch
%!   assert(msg, ['colfilt_mt: ' refusals{r, 2}]);
%!   assert(T, ones(15, 3));
%!   colfilt_mt(X, h, 2, T);
%!   assert(T, 1 - C, 1e-12);
%! end
%! colfilt_mt(X, h, 1, T, '=');

%!error <^colfilt_mt: Argument 1 must be a 2-D matrix!$> colfilt_mt(randn(16, 4, 2), (1:5)', 2)
%!error <^colfilt_mt: Argument 2 must be a 2-D matrix!$> colfilt_mt(randn(16, 4), ones(5, 1, 2), 2)
