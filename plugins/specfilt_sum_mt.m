% SPECFILT_SUM_MT  Page-wise convolution of a 3-D array, summed over pages, through FFTW.
%
%   Y = specfilt_sum_mt(X, H, n_cpus)
%   [Y, wisdom] = specfilt_sum_mt(X, H, n_cpus)
%   Y = specfilt_sum_mt(X, H, n_cpus, wisdom)
%   specfilt_sum_mt(X, H, n_cpus, T)
%   specfilt_sum_mt(X, H, n_cpus, T, wisdom)
%
%   X holds P pages of M x N signals. Column a of the result is
%     Y(:, a) = sum over p of conv(X(:, a, p), H(:, p)),
%   formed in the frequency domain (real FFTs of length L = M + Kf - 1), so
%   each column costs one inverse transform; each filter is transformed
%   once per call. The columns are divided among threads as in specfilt_mt.
%
%   Inputs
%     X       M x N x P data (exactly three dimensions, full real double).
%     H       Kf x P filters, column p for page p; a 1 x P row scales page p
%             by H(1, p).
%     n_cpus  Number of threads, truncated toward zero, at least 1, at most
%             one per column.
%     T       In-place forms: the (M + Kf - 1) x N target; the sums are
%             always added to it (there is no mode), nothing is returned.
%     wisdom  FFTW wisdom text from an earlier call, imported before
%             planning.
%
%   Outputs
%     Y       (M + Kf - 1) x N sums.
%     wisdom  Optional (three-input form): the wisdom of this call.
%
%   Planning and wisdom as for specfilt_mt: FFTW_MEASURE for every call once
%   a call has asked for the wisdom (seconds per call unless the wisdom is
%   passed back in); every call ends with fftw_forget_wisdom, which drops
%   the wisdom of Octave's own fft too. Every plan runs on one thread, whatever
%   fftw('threads') says.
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
%   Other targets, and
%   in-place calls that ask for an output, are refused before T is touched.
%   X or H may be T itself.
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
%   Ctrl-C stops each thread after its current column ("specfilt_sum_mt:
%   thread for column FIRST -> LAST bailing out!"); the call ends with
%   "CTRL-C pressed!", and in place the finished columns have received
%   their sums.
%
%   Example
%     X = randn(2048, 256, 16); H = randn(257, 16);
%     Y = specfilt_sum_mt(X, H, 8);
%     % the same as: Y = 0; for p = 1:16, Y = Y + conv2(X(:, :, p), H(:, p)); end
%
%   See also specfilt_mt, colfilt_mt.
