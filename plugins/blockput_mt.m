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
%   In place means in place: A changes in the caller, and so does every
%   variable that shares its storage (after C = A, C changes too); unshare
%   with A(1) = A(1); or A = A + 0; before the call. A must be a full real
%   double variable that shares its storage with no other (not a range, not
%   a literal constant, not complex: Octave would write into a temporary
%   copy and the block would be lost). Other targets are refused and left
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
