%% blockput_mt in GNU Octave:
%%   blockput_mt(A, [r1 r2], [c1 c2], B, cpus)    A(r1:r2, c1:c2) = B(1:r2-r1+1, :)

%!test
%! ## Against indexed assignment: whole matrix, one element, extra block
%! ## rows ignored, truncated ranges, every thread count.
%! for cpus = [1 1.9 2 3 8 Inf]
%!   A = randn(7, 5); E = A + 0;
%!   B = randn(7, 5);
%!   blockput_mt(A, [1 7], [1 5], B, cpus);
%!   assert(A, B);
%!   blockput_mt(A, [3 3], [2 2], 42, cpus);
%!   E = B; E(3, 2) = 42;
%!   assert(A, E);
%!   B = randn(6, 3);
%!   blockput_mt(A, [2.7 4], [3 5.9], B, cpus);   # rows 2:4, columns 3:5
%!   E(2:4, 3:5) = B(1:3, :);
%!   assert(A, E);
%! end

%!test
%! ## In place means in place; the block may be the target itself.
%! A = zeros(6, 4);
%! blockput_mt(A, [1 2], [1 4], ones(2, 4), 2);
%! assert(A, [ones(2, 4); zeros(4, 4)]);
%! A = reshape(1:24, 6, 4) + 0; E = A + 0;
%! blockput_mt(A, [3 6], [1 4], A, 3);
%! E(3:6, :) = E(1:4, :);
%! assert(A, E);

%!test
%! ## Refused targets and ranges leave A untouched.
%! A = ones(6, 4);
%! bad = {{single(ones(6, 4)), [1 2], [1 2], ones(2), 1}, {A, [3 2], [1 2], ones(2), 1}, ...
%!        {A, [1 2], [NaN 2], ones(2), 1}, {A, [1 2], [1 2], ones(2), NaN}, {A, [1 2], [1 2], int8(ones(2)), 1}};
%! for b = bad
%!   args = b{1};
%!   try
%!     blockput_mt(args{:});
%!     error('not refused');
%!   catch
%!   end
%! end
%! assert(all(A(:) == 1));

%!error <^blockput_mt: blockput_mt requires 5 input arguments!$> blockput_mt(1, [1 1], [1 1], 1)
%!error <^blockput_mt: Too many output arguments for blockput_mt, none required!$> a = blockput_mt(1, [1 1], [1 1], 1, 1)
%!error <^blockput_mt: Argument 1 must be a full real double matrix!$> blockput_mt(int32(1), [1 1], [1 1], 1, 1)
%!error <^blockput_mt: Argument 2 must be a 2 element vector!$> blockput_mt(ones(3), [1 1 1], [1 1], 1, 1)
%!error <^blockput_mt: 1st element of argument 2 must be \x3e 1!$> blockput_mt(ones(3), [0 1], [1 1], 1, 1)
%!error <^blockput_mt: 1st element of argument 2 must be \x3e 1!$> blockput_mt(ones(3), [NaN 1], [1 1], 1, 1)
%!error <^blockput_mt: One element of argument 2 exceeds row dimension of arg 1!$> blockput_mt(ones(3), [1 4], [1 1], 1, 1)
%!error <^blockput_mt: The 2nd element of argument 2 must not be smaller than the 1st!$> blockput_mt(ones(3), [2 1], [1 1], 1, 1)
%!error <^blockput_mt: Argument 3 must be a 2 element vector!$> blockput_mt(ones(3), [1 1], 1, 1, 1)
%!error <^blockput_mt: 1st element of argument 3 must be \x3e 1!$> blockput_mt(ones(3), [1 1], [0.5 1], 1, 1)
%!error <^blockput_mt: One element of argument 3 exceeds colomn dimension of arg 1!$> blockput_mt(ones(3), [1 1], [2 4], ones(1, 3), 1)
%!error <^blockput_mt: The 2nd element of argument 3 must not be smaller than the 1st!$> blockput_mt(ones(3), [1 1], [3 2], 1, 1)
%!error <^blockput_mt: Argument 4 has not the number of rows as given by arg 2!$> blockput_mt(ones(3), [1 2], [1 1], 1, 1)
%!error <^blockput_mt: Argument 4 has not the number of columns as given by arg 3!$> blockput_mt(ones(3), [1 1], [1 2], 1, 1)
%!error <^blockput_mt: Argument 4 must be a full real double matrix!$> blockput_mt(ones(3), [1 1], [1 1], true, 1)
%!error <^blockput_mt: Argument 5 must be a scalar!$> blockput_mt(ones(3), [1 1], [1 1], 1, [1 2])
%!error <^blockput_mt: Argument 5 must be larger or equal to 1 \(min number of CPUs\)!$> blockput_mt(ones(3), [1 1], [1 1], 1, 0.9)
%!error <^blockput_mt: Argument 5 must be larger or equal to 1 \(min number of CPUs\)!$> blockput_mt(ones(3), [1 1], [1 1], 1, -Inf)
