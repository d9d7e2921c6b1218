% SYNTHFOCUS_MT  Synthetic aperture focusing, multi-threaded.
%
%   im = synthfocus_mt(A, positions, delay, dt, cp, Ro, aperture, n_cpus)
%
%   The same image as synthfocus, with the image points divided among
%   worker threads: worker k of n takes the points from k*H/n up to
%   (k+1)*H/n. The result is identical to that of synthfocus for every
%   thread count.
%
%   Inputs
%     A, positions, delay, dt, cp, Ro, aperture   as for synthfocus.
%     n_cpus     Number of threads, truncated towards zero, at least 1;
%                more threads than image points, or than 256, are not
%                started.
%
%   Outputs
%     im         H x 1 vector of image values.
%
%   Ctrl-C stops every thread after its current column of points; each
%   prints "Thread for observation points FIRST -> LAST bailing out!" and
%   the call ends with "CTRL-C pressed!".
%
%   Example
%     % synthfocus's example on 4 threads: the same image
%     dt = 0.025; cp = 1500; pos = [(-15:0.5:15)' zeros(61, 2)];
%     A = zeros(3000, 61);
%     r = sqrt(pos(:, 1).^2 + 30^2);
%     A(sub2ind(size(A), round(2 * r / cp * 1000 / dt)' + 1, 1:61)) = 1;
%     [X, Z] = meshgrid(-10:0.1:10, 25:0.05:35);
%     Ro = [X(:) zeros(numel(X), 1) Z(:)];
%     im = synthfocus_mt(A, pos, 0, dt, cp, Ro, 10, 4);
%     isequal(im, synthfocus(A, pos, 0, dt, cp, Ro, 10))
%
%   See also synthfocus, beamsum.
