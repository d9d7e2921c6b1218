% VESK_DISC  Spatial impulse response of a circular piston.
%
%   H = vesk_disc(Ro, R, s_par, delay, m_par)
%   H = vesk_disc(Ro, R, s_par, delay, m_par, err_level)
%   [H, err] = vesk_disc(...)
%
%   Computes the spatial impulse response (SIR) of a flat circular piston in
%   an infinite rigid baffle, by discrete representation: the disc is cut
%   into dx by dy elements clipped to its rim, and each element adds an
%   impulse of weight v*dx*dy/(2*pi*r)/dt*1000 at the sample of its travel
%   time r/cp. The disc lies in the plane z = 0, centred on the origin.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     R          Radius of the disc (mm), finite, from 0 up.
%     s_par      [dx dy dt nt]: element sides along x and y (mm), both
%                positive and large enough to step across the disc; time
%                step dt (us), positive; number of samples nt (truncated
%                towards zero, from 0 to 2147483647).
%     delay      Start time of each response (us): a scalar for all points,
%                or one value per observation point (any shape).
%     m_par      [v cp alpha]: normal velocity v (m/s), finite; sound speed
%                cp (m/s), positive; attenuation alpha (dB/(cm MHz)), from 0
%                up (alpha = 0 is lossless), as for vesk_plate.
%     err_level  Optional: 'stop' (the default), 'warn' or 'ignore', as for
%                vesk_plate: what a contribution outside the window does.
%
%   Outputs
%     H          nt x No matrix: column i is v times the SIR of point i,
%                sample n at time delay(i) + n*dt. Unit of H: (m/s)^2, v
%                times the SIR in m/s.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Rows lie at yc = -R + dy/2 + k*dy while yc <= R; in each row the
%   elements run from the rim's left end + dx/2 in steps of dx while inside
%   the chord. With attenuation each impulse becomes the medium's lossy
%   pulse (see vesk_plate). Ctrl-C ends a long call with "CTRL-C pressed!".
%
%   Example
%     Ro = [0 0 50; 3 0 50; 6 0 50];
%     H = vesk_disc(Ro, 5, [0.05 0.05 0.025 800], 32, [1 1500 0]);
%
%   See also vesk_disc_mt, disc_exact, vesk_plate.
