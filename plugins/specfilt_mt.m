% SPECFILT_MT  Convolution of the columns of a matrix through FFTW, multi-threaded.
%
%   Y = specfilt_mt(X, H, n_cpus)
%   [Y, wisdom] = specfilt_mt(X, H, n_cpus)
%   Y = specfilt_mt(X, H, n_cpus, wisdom)
%   specfilt_mt(X, H, n_cpus, T)
%   specfilt_mt(X, H, n_cpus, T, mode)
%   specfilt_mt(X, H, n_cpus, T, wisdom)
%   specfilt_mt(X, H, n_cpus, T, wisdom, mode)
%
%   The same convolution as colfilt_mt, computed with real FFTs of length
%   L = M + K - 1 exactly (no rounding up to a power of two): each column
%   and its filter are zero-padded to L, transformed, multiplied bin by bin
%   and transformed back. A filter shared by every column is transformed
%   once per call. The columns are divided among threads as in colfilt_mt;
%   each thread has its own work arrays, and every FFTW plan runs on one
%   thread whatever fftw('threads') says (Octave's setting is left as it
%   was).
%
%   Inputs
%     X, H, n_cpus  as for colfilt_mt.
%     T       In-place forms: the (M + K - 1) x N target; nothing is
%             returned.
%     mode    '=', '+=' or '-=', recognised by its beginning (a text that
%             begins with '+=' means add, '+= ' included; colfilt_mt compares
%             whole). Kept while the plug-in stays loaded ('=' after loading
%             or "clear specfilt_mt"); four-input in-place calls use it.
%     wisdom  FFTW wisdom as text, from the second output of an earlier
%             call; imported before planning. A text that does not look like
%             wisdom is refused; one that FFTW cannot use ends the call with
%             "Failed to load fftw wisdom!".
%
%   Outputs
%     Y       (M + K - 1) x N convolution.
%     wisdom  Optional (three-input form): the wisdom of this call's
%             planning, to pass back in later calls.
%
%   Planning and wisdom. The plans are made with FFTW_ESTIMATE until a call
%   asks for the wisdom; from then on, while the plug-in stays loaded, every
%   call plans with FFTW_MEASURE. Since FFTW forgets all wisdom at the end
%   of every call, each of those calls measures again (seconds for long
%   columns) unless the wisdom text is passed back in. Every call ends with
%   fftw_forget_wisdom, which drops, for the whole session, the wisdom that
%   Octave's own fft had gathered. (It does not call fftw_cleanup, which
%   would leave Octave's own fft plans dangling and crash the session's
%   next fft.)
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
%   Other targets are refused and left untouched; an in-place
%   call that asks for an output is refused before T is touched; a refused
%   call leaves the kept mode and planning as they were. X or H may be T
%   itself.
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
%   Ctrl-C stops each thread after its current column ("specfilt_mt: thread
%   for column FIRST -> LAST bailing out!", or "specfilt_mt: bailing out!"
%   with one thread); the call ends with "CTRL-C pressed!", and in place the
%   finished columns hold their new values.
%
%   Example
%     X = randn(4096, 256); h = randn(1025, 1);
%     [Y, w] = specfilt_mt(X, h, 8);        % plans with FFTW_MEASURE, gives the wisdom
%     Y2 = specfilt_mt(2 * X, h, 8, w);     % reuses it: no measuring
%     T = zeros(size(Y));
%     specfilt_mt(X, h, 8, T, w, '+=');     % T = T + conv2(X, h)
%
%   See also colfilt_mt, specfilt_sum_mt, fftfilt, fftw.
