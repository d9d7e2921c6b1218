% VESK_DISC_FOC  Spatial impulse response of a focused circular piston.
%
%   H = vesk_disc_foc(Ro, R, s_par, delay, m_par, foc_met, F)
%   H = vesk_disc_foc(Ro, R, s_par, delay, m_par, foc_met, F, err_level)
%   [H, err] = vesk_disc_foc(...)
%
%   Computes the spatial impulse response (SIR) of a flat circular piston of
%   radius R in an infinite rigid baffle whose surface elements fire with
%   focusing delays. The disc lies in the plane z = 0, centred on the
%   origin; the focus lies on the z axis at depth F. The grid is that of
%   vesk_disc; each element adds an impulse of weight
%   v*dx*dy/(2*pi*r)/dt*1000 at the sample of its travel time r/cp plus its
%   focusing delay d.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     R          Radius of the disc (mm), finite, not negative.
%     s_par      [dx dy dt nt]: element sides (mm), positive and large enough
%                to step across the disc; time step dt (us), positive; number
%                of samples nt (truncated towards zero, 0 to 2147483647).
%     delay      Start time of each response (us): a scalar for all points,
%                or one value per observation point (any shape).
%     m_par      [v cp alpha]: normal velocity v (m/s), sound speed cp (m/s),
%                attenuation alpha (dB/(cm MHz)); alpha = 0 is lossless.
%     foc_met    Focusing method, exactly one of (element centre xc, yc):
%                  'off'  no delay (F is still read): the response of vesk_disc;
%                  'x'    d = (sqrt(F^2 + R^2) - sqrt(F^2 + xc^2))*1000/cp;
%                  'y'    d = (sqrt(F^2 + R^2) - sqrt(F^2 + yc^2))*1000/cp;
%                  'xy'   d = (sqrt(F^2 + R^2) - sqrt(F^2 + xc^2 + yc^2))*1000/cp,
%                         0 on the rim and largest at the centre;
%                  'x+y'  d = (sqrt(F^2 + R^2) - sqrt(F^2 + yc^2)
%                             - sqrt(F^2 + xc^2))*1000/cp, negative at the
%                         centre when F > R/sqrt(3), which can put
%                         contributions before the window.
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
%   With alpha ~= 0 each impulse becomes the medium's lossy pulse (see
%   vesk_plate). Ctrl-C ends a long call with "CTRL-C pressed!".
%
%   Example
%     Ro = [zeros(3,2) [20; 40; 60]];
%     H = vesk_disc_foc(Ro, 5, [0.05 0.05 0.025 2000], 0, [1 1500 0], 'xy', 40);
%
%   See also vesk_disc_foc_mt, vesk_plate_foc, vesk_disc.
