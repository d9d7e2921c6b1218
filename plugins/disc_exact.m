% DISC_EXACT  Closed-form spatial impulse response of a circular piston.
%
%   H = disc_exact(Ro, R, s_par, delay, m_par)
%
%   Computes the spatial impulse response (SIR) of a flat circular piston in
%   an infinite rigid baffle from its closed form, sampled at the start time
%   of each sample. It is the exact reference for vesk_disc; disc_exact_avg
%   averages the same response over each sampling interval. The disc lies
%   in the plane z = 0, centred on the origin.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     R          Radius of the disc (mm), from 0 up (R = 0 gives zeros).
%     s_par      [dt nt]: time step dt (us), positive; number of samples nt
%                (truncated towards zero, from 0 up).
%     delay      Start time of each response (us): a scalar for all points,
%                or one value per observation point (any shape).
%     m_par      [v cp]: normal velocity v (m/s), finite; sound speed cp
%                (m/s), positive.
%
%   Output
%     H          nt x No matrix: column i is v times the SIR of point i at
%                the times delay(i) + n*dt, n = 0 .. nt-1, the scaling of
%                vesk_disc. Unit of H: (m/s)^2, v times the SIR in m/s.
%
%   With rho the point's distance from the axis, r1 and r2 its distances to
%   the nearest and farthest point of the rim, and d = cp*t:
%     v*cp                  for |z| <= d < r1 when rho < R (over the disc),
%     v*cp/pi * acos((d^2 - z^2 + rho^2 - R^2) / (2*rho*sqrt(d^2 - z^2)))
%                           for r1 <= d < r2,
%     0                     otherwise.
%   On the axis the response is the pulse v*cp from |z|/cp until the rim
%   is heard.
%
%   Points with z < 0 get the response of their mirror image at -z (the
%   baffled field is symmetric about the piston plane). Over the rim
%   (rho = R) the first sample of the edge, d = |z|, reads 0/0; it takes its
%   limit v*cp/2. Arc-cosine arguments that rounding pushes just outside
%   [-1, 1] are clamped, so every sample is a finite number. Far from the
%   disc d is compared with |z| without rounding the sample time first,
%   which keeps the digits of the small difference.
%
%   Ctrl-C ends a long call with "CTRL-C pressed!" and returns nothing.
%
%   Example
%     Ro = [0 0 50; 2 0 50; 5 0 50; 8 0 50];
%     H = disc_exact(Ro, 5, [0.01 500], 32, [1 1500]);
%     plot(32 + (0:499)*0.01, H);  xlabel('t [us]');
%
%   See also disc_exact_avg, vesk_disc, plate_exact.
