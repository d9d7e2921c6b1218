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
%                more threads than image points are not started.
%
%   Outputs
%     im         H x 1 vector of image values.
%
%   Ctrl-C stops every thread after its current column of points; each
%   prints "Thread for observation points FIRST -> LAST bailing out!" and
%   the call ends with "CTRL-C pressed!".
%
%   See also synthfocus, beamsum.
