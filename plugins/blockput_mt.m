% BLOCKPUT_MT  Writes a block into a region of a matrix, in place, multi-threaded.
%
%   blockput_mt(A, [r1 r2], [c1 c2], B, n_cpus)
%
%   The same as A(r1:r2, c1:c2) = B(1:r2-r1+1, :), written straight into
%   A's storage (no copy of A), with the block's columns divided among
%   threads. Nothing is returned.
%
%   Inputs
%     A       M x N target (full real double).
%     [r1 r2] Rows, 1-based, both included, truncated toward zero (2.7 is
%             2); 1 <= r1 <= r2 <= M.
%     [c1 c2] Columns likewise; 1 <= c1 <= c2 <= N.
%     B       The block: at least r2 - r1 + 1 rows (only the first r2-r1+1
%             are copied) and exactly c2 - c1 + 1 columns.
%     n_cpus  Number of threads, truncated toward zero, at least 1, at most
%             one per block column.
%
%   In place means in place: the result goes into the storage of A, and
%   only A changes. A must be a variable of its own; make one with
%   A = zeros(...), or unshare one with A = A + 0;. GNU Octave lets the
%   plug-in tell what else holds A's storage, and a A that is not its
%   own is refused and left as it was, and so is what shares it: a copy
%   (after B = A), a slice, reshape or transpose of another matrix, a
%   literal (A = 0; or A = [0 0 0]; in a loop or a function), an argument
%   of the calling function, an element of a cell or a field of a struct, a
%   range or a diagonal matrix, and a matrix that served as an index (v(A))
%   or was solved with. Name the plug-in in the call: feval and cellfun hold
%   their arguments once more and are refused. MATLAB tells a plug-in none
%   of this: there those forms share A's storage and change with it.
%   Other targets are refused and left
%   untouched. B may be A itself: A gets the block as it was before the call.
%
%   Ctrl-C stops each thread after its current column ("blockput_mt: thread
%   for column FIRST -> LAST bailing out!") and the call ends with
%   "CTRL-C pressed!"; the columns copied before hold the block.
%
%   Example
%     A = zeros(8192);
%     blockput_mt(A, [1 8000], [1 8000], randn(8000), 8);
%
%   See also colfilt_mt.
