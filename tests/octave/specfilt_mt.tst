%% specfilt_mt in GNU Octave:
%%   [Y, wisdom] = specfilt_mt(X, H, cpus)
%%   Y = specfilt_mt(X, H, cpus, wisdom)
%%   specfilt_mt(X, H, cpus, T)                  in place, the mode last set
%%   specfilt_mt(X, H, cpus, T, mode_or_wisdom)
%%   specfilt_mt(X, H, cpus, T, wisdom, mode)

%!function r = rel(a, b)
%!  r = max(abs(a(:) - b(:))) / max(max(abs(b(:))), realmin);
%!endfunction

%!shared X, h, Hm, C
%! X = randn(300, 7);
%! h = randn(40, 1);
%! Hm = randn(40, 7);
%! C = conv2(X, h);

%!test
%! ## Out of place: conv2, the transform expression and colfilt_mt.
%! L = 339;
%! F = real(ifft(fft(X, L) .* fft(h, L)));
%! for cpus = [1 2 3 40 Inf 2.9]
%!   Y = specfilt_mt(X, h, cpus);
%!   assert(rel(Y, C) < 1e-10);
%!   assert(rel(Y, F) < 1e-10);
%!   assert(rel(specfilt_mt(X, h', cpus), C) < 1e-10);
%!   assert(rel(specfilt_mt(X, Hm, cpus), colfilt_mt(X, Hm, cpus)) < 1e-10);
%! end

%!test
%! ## Small and prime lengths: M = K = 1; M = 6, K = 2 gives L = 7.
%! assert(specfilt_mt(3, 2, 1), 6, 1e-14);
%! x = randn(6, 3);
%! assert(rel(specfilt_mt(x, [1; -2], 2), conv2(x, [1; -2])) < 1e-10);
%! assert(size(specfilt_mt(zeros(5, 0), h, 4)), [44 0]);
%! assert(specfilt_mt(zeros(0, 3), [1; 2; 3], 2), zeros(2, 3));
%! assert(size(specfilt_mt(zeros(0, 3), 1, 2)), [0 3]);

%!test
%! ## Every in-place form and mode; the mode kept; a fresh plug-in assigns.
%! clear specfilt_mt
%! [~, w] = specfilt_mt(X, h, 2);
%! T = ones(339, 7);
%! specfilt_mt(X, h, 2, T);
%! assert(rel(T, C) < 1e-10);
%! specfilt_mt(X, h, 3, T, '+=');
%! assert(rel(T, 2 * C) < 1e-10);
%! specfilt_mt(X, h, 3, T, '+=, and the rest of the text');  # the beginning decides
%! assert(rel(T, 3 * C) < 1e-10);
%! specfilt_mt(X, h, 1, T, w);           # wisdom only: the mode stays '+='
%! assert(rel(T, 4 * C) < 1e-10);
%! specfilt_mt(X, h, 2, T, w, '-=');
%! assert(rel(T, 3 * C) < 1e-10);
%! specfilt_mt(X, h, 2, T);
%! assert(rel(T, 2 * C) < 1e-10);
%! specfilt_mt(X, h, 2, T, '=');
%! assert(rel(T, C) < 1e-10);
%! specfilt_mt(X, h, 2, T, '-=');
%! clear specfilt_mt
%! T = ones(339, 7);
%! specfilt_mt(X, Hm, 2, T);
%! assert(rel(T, colfilt_mt(X, Hm, 1)) < 1e-10);

%!test
%! ## The wisdom round trip: out as text, back in through every form.
%! [Y, w] = specfilt_mt(X, h, 2);
%! assert(ischar(w) && ! isempty(strfind(w, 'fftw_wisdom')));
%! assert(rel(Y, C) < 1e-10);
%! assert(rel(specfilt_mt(X, h, 2, w), C) < 1e-10);
%! T = zeros(339, 7);
%! specfilt_mt(X, h, 2, T, w, '=');
%! assert(rel(T, C) < 1e-10);

%!test
%! ## A text that looks like wisdom but that FFTW cannot use: refused after
%! ## the handlers are in, with the target untouched and the next call fine.
%! T = ones(339, 7);
%! try
%!   specfilt_mt(X, h, 2, T, '(fftw_wisdom this is not)');
%!   error('not refused');
%! catch err
%!   assert(err.message, 'specfilt_mt: Failed to load fftw wisdom!');
%! end
%! assert(all(T(:) == 1));
%! assert(rel(specfilt_mt(X, h, 2), C) < 1e-10);

%!test
%! ## Octave's thread count for FFTW is left as it was, and Octave's own fft
%! ## still works after the call has cleaned FFTW up.
%! n = fftw('threads');
%! fftw('threads', 3);
%! x = randn(1000, 1);
%! F = fft(x);
%! specfilt_mt(X, h, 2);
%! assert(fftw('threads'), 3);
%! assert(fft(x), F);
%! fftw('threads', n);

%!test
%! ## In place means in place; the target may be an input.
%! T = zeros(339, 7); B = T;             # shared: refused, neither changes
%! try
%!   specfilt_mt(X, h, 2, T, '=');
%!   error('not refused');
%! catch err
%!   p = 'specfilt_mt: Argument 4 shares its storage with other values';
%!   assert(strncmp(err.message, p, numel(p)));
%! end
%! assert(all(B(:) == 0) && all(T(:) == 0));
%! Y = randn(20, 5); Y0 = Y + 0;
%! specfilt_mt(Y, 2, 3, Y, '=');
%! assert(rel(Y, 2 * Y0) < 1e-12);

%!test
%! ## Targets that are not full real double matrices, and in-place calls
%! ## with an output, are refused untouched; a refused call keeps the mode
%! ## and the planning rigour.
%! specfilt_mt(X, h, 2, zeros(339, 7), '-=');
%! for t = {single(zeros(339, 7)), int32(zeros(339, 7)), false(339, 7), sparse(339, 7), complex(zeros(339, 7), 1)}
%!   T = t{1}; T0 = T;
%!   try
%!     specfilt_mt(X, h, 2, T, '=');
%!     error('not refused');
%!   catch err
%!     assert(err.message, 'specfilt_mt: Argument 4 must be a full real double matrix!');
%!   end
%!   assert(isequal(T, T0) && strcmp(class(T), class(T0)));
%! end
%! T = ones(339, 7);
%! for form = {{T}, {T, '='}, {T, '(fftw_wisdom)', '='}}
%!   try
%!     [a, b] = specfilt_mt(X, h, 2, form{1}{:});
%!     error('not refused');
%!   catch
%!   end
%! end
%! assert(all(T(:) == 1));
%! T = T + 0;                            # the forms above held T
%! specfilt_mt(X, h, 2, T);              # still '-='
%! assert(rel(T, 1 - C) < 1e-10);

%!error <^specfilt_mt: specfilt_mt requires 3 to 6 input arguments!$> specfilt_mt(1, 1)
%!error <^specfilt_mt: specfilt_mt requires 3 to 6 input arguments!$> specfilt_mt(1, 1, 1, 0, 'a', '=', 1)
%!error <^specfilt_mt: Too many output arguments for specfilt_mt!$> [a, b, c] = specfilt_mt(1, 1, 1)
%!error <^specfilt_mt: Too many output arguments for specfilt_mt!$> [a, b] = specfilt_mt(1, 1, 1, '(fftw_wisdom)')
%!error <^specfilt_mt: The string in arg 4 do not seem to be in fftw wisdom format!$> specfilt_mt(1, 1, 1, 'wisdom?')
%!error <^specfilt_mt: 4th arg is not a fftw wisdom string and in-place mode is assumed. But then there should be no output args!$> a = specfilt_mt(1, 1, 1, 0)
%!error <^specfilt_mt: No output arguments required for specfilt_mt in in-place operating mode!$> a = specfilt_mt(1, 1, 1, 0, '=')
%!error <^specfilt_mt: Arg 4 must be a matrix \(not a string\)$> specfilt_mt(1, 1, 1, 'a', '=')
%!error <^specfilt_mt: Argument 5 is not a valid string format!$> specfilt_mt(1, 1, 1, 0, 1)
%!error <^specfilt_mt: Non-valid string in arg 5!$> specfilt_mt(1, 1, 1, 0, '*=')
%!error <^specfilt_mt: Argument 6 is not a valid string format!$> specfilt_mt(1, 1, 1, 0, '(fftw_wisdom)', 1)
%!error <^specfilt_mt: Non-valid string in arg 6!$> specfilt_mt(1, 1, 1, 0, '(fftw_wisdom)', '*=')
%!error <^specfilt_mt: Argument 5 must be a string!$> specfilt_mt(1, 1, 1, 0, 1, '=')
%!error <^specfilt_mt: The string in 5th arg do not seem to be in a fftw wisdom format!$> specfilt_mt(1, 1, 1, 0, 'abc', '=')
%!error <^specfilt_mt: Argument 2 must be a vector or a matrix with as many columns as argument 1!$> specfilt_mt(ones(4, 3), ones(2, 2), 1)
%!error <^specfilt_mt: Argument 2 must not be empty!$> specfilt_mt(ones(4, 3), zeros(0, 1), 1)
%!error <^specfilt_mt: Argument 1 must be a full real double matrix!$> specfilt_mt(true(4, 3), 1, 1)
%!error <^specfilt_mt: Argument 3 must be a scalar!$> specfilt_mt(ones(4, 3), 1, [])
%!error <^specfilt_mt: Argument 3 must be larger or equal to 1 \(min number of CPUs\)!$> specfilt_mt(ones(4, 3), 1, NaN)
%!error <^specfilt_mt: Wrong number of rows in argument 4!$> specfilt_mt(ones(4, 3), [1 1], 1, zeros(4, 3))
%!error <^specfilt_mt: Wrong number of columns in argument 4!$> specfilt_mt(ones(4, 3), [1 1], 1, zeros(5, 2), '=')

%!test
%! ## A refused in-place call changes nothing: after '-=', every refusal
%! ## (each naming another mode, a wisdom FFTW cannot load among them)
%! ## leaves the target as it was, and the kept mode still subtracts.
%! X = randn(12, 3);
%! h = randn(4, 1);
%! C = conv2(X, h);
%! [~, w] = specfilt_mt(X, h, 1);
%! bad = w(1:floor(end / 2));   # half of a real wisdom text
%! T = ones(15, 3);
%! specfilt_mt(X, h, 2, T, '-=');
%! refusals = {
%!   "specfilt_mt(X, h, 2, 'T', '+=')",             'Arg 4 must be a matrix (not a string)'
%!   "specfilt_mt(X, h, 2, T, 1)",                  'Argument 5 is not a valid string format!'
%!   "specfilt_mt(X, h, 2, T, 'x')",                'Non-valid string in arg 5!'
%!   "specfilt_mt(X, h, 2, T, w, 1)",               'Argument 6 is not a valid string format!'
%!   "specfilt_mt(X, h, 2, T, w, '*=')",            'Non-valid string in arg 6!'
%!   "specfilt_mt(X, h, 2, T, 1, '+=')",            'Argument 5 must be a string!'
%!   "specfilt_mt(X, h, 2, T, 'abc', '+=')",        'The string in 5th arg do not seem to be in a fftw wisdom format!'
%!   "specfilt_mt(X, h, 2, T, bad, '+=')",          'Failed to load fftw wisdom!'
%!   "specfilt_mt(X, h, 2, T, bad, '=')",           'Failed to load fftw wisdom!'
%!   "specfilt_mt(X, h, 2, T, bad)",                'Failed to load fftw wisdom!'
%!   "specfilt_mt(cat(3, X, X), h, 2, T, '+=')",    'Argument 1 must be a 2-D matrix!'
%!   "specfilt_mt(X, cat(3, h, h), 2, T, '+=')",    'Argument 2 must be a 2-D matrix!'
%!   "specfilt_mt(X, h, 2, cat(3, T, T), '+=')",    'Argument 4 must be a 2-D matrix!'
%!   "specfilt_mt(true(12, 3), h, 2, T, '+=')",     'Argument 1 must be a full real double matrix!'
%!   "specfilt_mt(X, ones(4, 2), 2, T, '+=')",      'Argument 2 must be a vector or a matrix with as many columns as argument 1!'
%!   "specfilt_mt(X, zeros(0, 1), 2, T, '+=')",     'Argument 2 must not be empty!'
%!   "specfilt_mt(X, h, [], T, '+=')",              'Argument 3 must be a scalar!'
%!   "specfilt_mt(X, h, NaN, T, '+=')",             'Argument 3 must be larger or equal to 1 (min number of CPUs)!'
%!   "specfilt_mt(X, h, 2, ones(14, 3), '+=')",     'Wrong number of rows in argument 4!'
%!   "specfilt_mt(X, h, 2, ones(15, 2), w, '+=')",  'Wrong number of columns in argument 4!'
%!   "specfilt_mt(X, h, 2, single(T), '+=')",       'Argument 4 must be a full real double matrix!'
%! };
%! for r = 1:rows(refusals)
%!   T = ones(15, 3);
%!   msg = '';
%!   try
%!     eval([refusals{r, 1} ';']);  # by name: a handle's argument would share T
%!   catch err
%!     msg = err.message;
%!   end_try_catch
%!   assert(msg, ['specfilt_mt: ' refusals{r, 2}]);
%!   assert(T, ones(15, 3));
%!   specfilt_mt(X, h, 2, T);
%!   assert(T, 1 - C, 1e-10);
%! end
%! specfilt_mt(X, h, 1, T, '=');

%!test
%! ## Ctrl-C during the setup (planning with FFTW_MEASURE takes seconds for
%! ## this length, the one column milliseconds) ends the call: the interrupt
%! ## was once written over when the columns began.
%! system(sprintf('(sleep 0.3; kill -INT %d) &', getpid()));
%! msg = '';
%! try
%!   [y, w] = specfilt_mt(ones(100000, 1), 1, 1);
%! catch err
%!   msg = err.message;
%! end_try_catch
%! assert(regexp(msg, '^specfilt_mt: CTRL-C pressed!\n?$'), 1);
%! assert(! exist('y', 'var'));
%! assert(specfilt_mt([1; 2], [1; 1], 1), [1; 3; 2], 1e-12);

%!error <^specfilt_mt: Argument 1 must be a 2-D matrix!$> specfilt_mt(randn(16, 4, 2), (1:5)', 2)
%!error <^specfilt_mt: Argument 2 must be a 2-D matrix!$> specfilt_mt(randn(16, 4), ones(5, 1, 2), 2)
