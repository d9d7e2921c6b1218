% PLATE_EXACT  Closed-form spatial impulse response of a rectangular piston.
%
%   H = plate_exact(Ro, geom, s_par, delay, m_par)
%
%   Computes the spatial impulse response (SIR) of a flat rectangular piston
%   in an infinite rigid baffle from its closed form: the signed sum of the
%   responses of the four rectangles that share one corner at the point's
%   projection onto the piston plane. It is the exact reference for
%   vesk_plate. The piston lies in the plane z = 0, centred on the origin.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     geom       [a b]: sides of the piston along x and y (mm), from 0 up
%                (a side of 0 gives a response of zeros).
%     s_par      [dt nt]: time step dt (us), positive; number of samples nt
%                (truncated towards zero, from 0 up).
%     delay      Start time of each response (us): a scalar for all points,
%                or one value per observation point (any shape).
%     m_par      [v cp]: normal velocity v (m/s), finite; sound speed cp
%                (m/s), positive.
%
%   Output
%     H          nt x No matrix: column i is the SIR of point i at the times
%                delay(i) + n*dt, n = 0 .. nt-1. Unit of H: m/s, the SIR
%                itself: H is NOT multiplied by v (v is read, and must be
%                finite, but the response is per unit velocity), so v*H is
%                what vesk_plate approximates. Each sample is the
%                value at its instant, not a mean over the interval.
%
%   Over the piston the four plateaus add up to cp: an on-axis point reads
%   cp from z/cp until the nearest edge is heard, then falls to 0 when the
%   farthest corner has been heard.
%
%   Points with z < 0 get the response of their mirror image at -z (the
%   baffled field is symmetric about the piston plane). On an edge line of
%   the piston (|x| = a/2 or |y| = b/2) a corner rectangle has a side of 0;
%   its response is then 0 at every time, the limit of the formula, which
%   reads 0/0 there. Arc-cosine arguments that rounding pushes past 1 are
%   clamped, so every sample is a finite number. Far from the piston the
%   travelled distance is compared with z without rounding the sample time
%   first, which keeps the digits of the small difference.
%
%   Ctrl-C ends a long call with "CTRL-C pressed!" and returns nothing.
%
%   Example
%     Ro = [0 0 20; 1 3 20; 8 0 20];
%     H = plate_exact(Ro, [10 10], [0.01 1000], 12, [1 1500]);
%     plot(12 + (0:999)*0.01, H);  xlabel('t [us]');  ylabel('h [m/s]');
%
%   See also vesk_plate, disc_exact.
