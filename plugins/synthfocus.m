% SYNTHFOCUS  Synthetic aperture focusing of pulse-echo A-scans.
%
%   im = synthfocus(A, positions, delay, dt, cp, Ro, aperture)
%
%   For every image point, each A-scan whose transducer lies laterally
%   within half the aperture of the point (distance in x and y, the edge
%   included) adds its sample at the two-way travel time to the point,
%   taken by linear interpolation between the two nearest samples:
%     s = (2 r / cp * 1000 - 2 delay_j) / dt,  K = round(s),  f = s - K,
%   (1 - f) A(K) + f A(K+1) for f >= 0, (1 + f) A(K) - f A(K-1) for f < 0
%   (0-based sample K). Only K from 2 to M-2 counts; a travel time outside
%   the recording is skipped without notice. The sum is not normalised.
%
%   Inputs
%     A          M x N matrix, one A-scan per column; sample k of A-scan j
%                holds the echo of two-way time 2 delay_j + k dt.
%     positions  N x 3 transducer positions [x y z] (mm), row j for A-scan j.
%     delay      One-way delay (us): one value for all A-scans or one per
%                A-scan (any shape).
%     dt         Sampling period (us), positive.
%     cp         Sound speed (m/s), positive.
%     Ro         H x 3 image points [x y z] (mm), in any order. Points that
%                share x and y (a column of the image in z) are computed
%                together; storing them z fastest saves grouping them.
%     aperture   Full width of the synthetic aperture (mm).
%
%   Outputs
%     im         H x 1 vector of image values.
%
%   This plug-in cannot be interrupted; synthfocus_mt can.
%
%   Example
%     % One point scatterer at (0, 0, 30) mm seen from 61 positions along x:
%     % each A-scan holds a unit echo at its two-way travel time.
%     dt = 0.025; cp = 1500; pos = [(-15:0.5:15)' zeros(61, 2)];
%     A = zeros(3000, 61);
%     r = sqrt(pos(:, 1).^2 + 30^2);
%     A(sub2ind(size(A), round(2 * r / cp * 1000 / dt)' + 1, 1:61)) = 1;
%     [X, Z] = meshgrid(-10:0.1:10, 25:0.05:35);
%     im = synthfocus(A, pos, 0, dt, cp, [X(:) zeros(numel(X), 1) Z(:)], 10);
%     imagesc(-10:0.1:10, 25:0.05:35, reshape(im, size(X)))
%
%   See also synthfocus_mt, beamsum.
