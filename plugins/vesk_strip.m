% VESK_STRIP  Spatial impulse response of a line (strip) source.
%
%   H = vesk_strip(Ro, a, s_par, delay, m_par)
%   H = vesk_strip(Ro, a, s_par, delay, m_par, err_level)
%   [H, err] = vesk_strip(...)
%
%   Computes the spatial impulse response (SIR) of a line source in an
%   infinite rigid baffle, by discrete representation. The line has length
%   a and lies on the x axis, centred on the origin; it is cut into
%   elements dx long, each given the area dx*dy (the line has no width of
%   its own: dy only scales the response, which doubles when dy doubles).
%   Each element adds an impulse of weight v*dx*dy/(2*pi*r)/dt*1000 at the
%   sample of its travel time r/cp.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     a          Length of the line along x (mm), finite, not negative.
%     s_par      [dx dy dt nt]: element length dx (mm), positive and large
%                enough to step along a; width dy (mm) that sets the
%                element area, positive; time step dt (us), positive; number
%                of samples nt (truncated towards zero, 0 to 2147483647).
%     delay      Start time of each response (us): a scalar for all points,
%                or one value per observation point (any shape).
%     m_par      [v cp alpha]: normal velocity v (m/s), sound speed cp (m/s),
%                attenuation alpha (dB/(cm MHz)); alpha = 0 is lossless.
%     err_level  Optional: 'stop' (the default), 'warn' or 'ignore': what a
%                contribution outside the time window does, as for
%                vesk_plate ("SIR out of bounds (offset = N samples)").
%
%   Outputs
%     H          nt x No matrix: column i is the response at point i, sample
%                n at time delay(i) + n*dt. Unit of H: (m/s)^2, v times the
%                SIR in m/s (the SIR of a strip dy wide), as for vesk_plate.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Element centres are the carried sum -a/2 + dx/2 + k*dx while <= a/2; when
%   the first centre lies beyond a/2 (dx > 2a) the response is all zeros.
%   With alpha ~= 0 each impulse becomes the medium's lossy pulse (see
%   vesk_plate). Ctrl-C ends a long call with "CTRL-C pressed!".
%
%   Example
%     Ro = [0 0 20; 5 0 20];
%     H = vesk_strip(Ro, 10, [0.01 0.1 0.025 500], 10, [1 1500 0]);
%
%   See also vesk_strip_mt, vesk_plate.
