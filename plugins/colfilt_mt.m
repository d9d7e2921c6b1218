% COLFILT_MT  Convolution of the columns of a matrix, direct form, multi-threaded.
%
%   Y = colfilt_mt(X, H, n_cpus)
%   colfilt_mt(X, H, n_cpus, T)
%   colfilt_mt(X, H, n_cpus, T, mode)
%
%   Every column of X (M x N) is convolved with a filter by direct
%   summation; the result is the full linear convolution, M + K - 1 samples
%   per column, as conv(X(:, j), h) gives. The columns are divided among
%   threads: thread k of n takes the columns from k*N/n up to (k+1)*N/n.
%
%   Inputs
%     X       M x N data, one signal per column (full real double).
%     H       The filter: a vector of K samples (1 x K or K x 1) used for
%             every column, or a K x N matrix whose column j filters column
%             j of X. A 1 x N row is one filter of N samples, not N filters.
%     n_cpus  Number of threads, truncated toward zero, at least 1; more
%             threads than columns are not started (Inf gives one per
%             column); there is no other cap. With 1 the calling thread
%             computes alone.
%     T       In-place forms: the (M + K - 1) x N target, which receives
%             the result; nothing is returned.
%     mode    Optional: '=' (T becomes the convolution), '+=' (it is added
%             to T) or '-=' (subtracted from T), compared whole: '+= ' is
%             refused. The mode is kept while the plug-in stays loaded: a
%             call with four inputs uses the mode last set ('=' after the
%             plug-in is loaded, or after "clear colfilt_mt"). A fifth
%             input that is not text is ignored.
%
%   Output
%     Y       (M + K - 1) x N convolution (three-input form only).
%
%   In place means in place: the result goes into the storage of T, and
%   only T changes. T must be a variable of its own; make one with
%   T = zeros(...), or unshare one with T = T + 0;. GNU Octave lets the
%   plug-in tell what else holds T's storage, and a T that is not its
%   own is refused and left as it was, and so is what shares it: a copy
%   (after B = T), a slice, reshape or transpose of another matrix, a
%   literal (T = 0; or T = [0 0 0]; in a loop or a function), an argument
%   of the calling function, an element of a cell or a field of a struct, a
%   range or a diagonal matrix, and a matrix that served as an index (v(T))
%   or was solved with. Name the plug-in in the call: feval and cellfun hold
%   their arguments once more and are refused. MATLAB tells a plug-in none
%   of this: there those forms share T's storage and change with it.
%   A T that is not a full real double matrix (single,
%   integer, logical, sparse, complex, char) is refused and left untouched,
%   as is every target of a call that is refused; an in-place call that
%   asks for an output is refused before T is touched. X or H may be T
%   itself: the result is that of the inputs as they were before the call.
%
%   Speed. A new result Y is a fresh matrix, and the host touches its
%   memory page by page on one thread before the threads fill it (in
%   Octave about 30 ms for 4160 x 1024 here, more than a 65-tap filter of
%   it on 15 threads). Filtering into a kept target in place avoids that.
%   Starting Octave with GLIBC_TUNABLES=glibc.malloc.hugetlb=1 in its
%   environment (glibc 2.35 or later, Linux with transparent huge pages not
%   set to never) gives every large matrix huge pages and makes that pass
%   several times cheaper (about 7 ms here); Octave's own functions gain
%   from it too.
%
%   Ctrl-C stops each thread after its current column ("colfilt_mt: thread
%   for column FIRST -> LAST bailing out!", or "colfilt_mt: bailing out!"
%   with one thread) and the call ends with "CTRL-C pressed!". In place, the
%   columns finished before the interrupt hold the new values, the others
%   their old ones.
%
%   Example
%     X = randn(4096, 64); h = ones(65, 1) / 65;
%     Y = colfilt_mt(X, h, 4);              % Y = conv2(X, h)
%     T = zeros(size(Y));
%     colfilt_mt(X, h, 4, T, '+=');         % T = T + conv2(X, h)
%     colfilt_mt(X, h, 4, T);               % again '+=': the mode is kept
%
%   See also specfilt_mt, specfilt_sum_mt, blockput_mt, conv2.
