% VESK_PLATE_FOC  Spatial impulse response of a focused rectangular piston.
%
%   H = vesk_plate_foc(Ro, geom, s_par, delay, m_par, foc_met, F)
%   H = vesk_plate_foc(Ro, geom, s_par, delay, m_par, foc_met, F, err_level)
%   [H, err] = vesk_plate_foc(...)
%
%   Computes the spatial impulse response (SIR) of a flat rectangular piston
%   in an infinite rigid baffle whose surface elements fire with focusing
%   delays, as an electronically focused transducer would. The piston lies
%   in the plane z = 0, centred on the origin, sides a along x and b along
%   y; the focus lies on the z axis at depth F. Each dx by dy element adds
%   an impulse of weight v*dx*dy/(2*pi*r)/dt*1000 at the sample of its
%   travel time r/cp plus its focusing delay d, so a larger d arrives later.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     geom       [a b]: sides along x and y (mm), finite, not negative.
%     s_par      [dx dy dt nt]: element sides (mm), positive and large enough
%                to step along a and b; time step dt (us), positive; number
%                of samples nt (truncated towards zero, 0 to 2147483647).
%     delay      Start time of each response (us): a scalar for all points,
%                or one value per observation point (any shape).
%     m_par      [v cp alpha]: normal velocity v (m/s), sound speed cp (m/s),
%                attenuation alpha (dB/(cm MHz)); alpha = 0 is lossless.
%     foc_met    Focusing method, exactly one of (element centre xc, yc):
%                  'off'  no delay (F is still read);
%                  'x'    d = (sqrt(F^2 + a^2) - sqrt(F^2 + xc^2))*1000/cp;
%                  'y'    d = (sqrt(F^2 + b^2) - sqrt(F^2 + yc^2))*1000/cp;
%                  'xy'   d = (sqrt(F^2 + a^2 + b^2) - sqrt(F^2 + xc^2 + yc^2))*1000/cp;
%                  'x+y'  d = (sqrt(F^2 + a^2 + b^2) - sqrt(F^2 + yc^2)
%                             - sqrt(F^2 + xc^2))*1000/cp.
%                The reference lengths are the full sides a, b and the full
%                diagonal, so 'x', 'y' and 'xy' delay every element; 'x+y'
%                is negative for large F and can put contributions before
%                the window (reported with negative offsets).
%     F          Focal depth (mm), a scalar.
%     err_level  Optional: 'stop' (the default), 'warn' or 'ignore': what a
%                contribution outside the time window does, as for
%                vesk_plate ("SIR out of bounds (offset = N samples)").
%
%   Outputs
%     H          nt x No matrix: column i is the response at point i, sample
%                n at time delay(i) + n*dt. Unit of H: (m/s)^2, v times the
%                SIR in m/s, as for vesk_plate.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Element centres come from their numbers: yc = (-b/2 + j*dy) + dy/2 and
%   xc = (-a/2 + i*dx) + dx/2, j, i = 0, 1, ... while inside the sides. With
%   'off' the response is that of vesk_plate, except where vesk_plate's
%   carried sums round a row's last element the other way. With alpha ~= 0
%   each impulse becomes the medium's lossy pulse (see vesk_plate). Ctrl-C
%   ends a long call with "CTRL-C pressed!".
%
%   Example
%     Ro = [zeros(3,2) [20; 40; 60]];
%     H = vesk_plate_foc(Ro, [10 10], [0.05 0.05 0.025 2000], 0, [1 1500 0], 'xy', 40);
%
%   See also vesk_plate_foc_mt, vesk_disc_foc, vesk_plate.
