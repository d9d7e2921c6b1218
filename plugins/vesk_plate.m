% VESK_PLATE  Spatial impulse response of a rectangular piston.
%
%   H = vesk_plate(Ro, geom, s_par, delay, m_par)
%   H = vesk_plate(Ro, geom, s_par, delay, m_par, err_level)
%   [H, err] = vesk_plate(...)
%
%   Computes the spatial impulse response (SIR) of a flat rectangular piston
%   in an infinite rigid baffle, by discrete representation: the surface is
%   cut into dx by dy elements, and each element adds an impulse of weight
%   v*dx*dy/(2*pi*r)/dt*1000 at the sample of its travel time r/cp.
%   The piston lies in the plane z = 0, centred on the origin.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     geom       [a b]: sides of the piston along x and y (mm), finite,
%                from 0 up.
%     s_par      [dx dy dt nt]: element sides along x and y (mm), both
%                positive and large enough to step along a and b; time step
%                dt (us), positive; number of samples nt (truncated towards
%                zero, from 0 to 2147483647).
%     delay      Start time of each response (us): a scalar for all points,
%                or one value per observation point (any shape).
%     m_par      [v cp alpha]: normal velocity v (m/s), finite; sound speed
%                cp (m/s), positive; attenuation alpha (dB/(cm MHz)), from 0
%                up (alpha = 0 is lossless). v*dx*dy/dt must stay within the
%                range of doubles.
%     err_level  Optional: 'stop' (the default), 'warn' or 'ignore': what a
%                contribution outside the time window does.
%                  'stop'    print the report and end the call with an error;
%                  'warn'    print the report and go on;
%                  'ignore'  go on silently.
%                The report reads "SIR out of bounds (offset = N samples)",
%                N < 0 before the window, N >= 1 past its end.
%
%   Outputs
%     H          nt x No matrix: column i is v times the SIR of point i, sample
%                n at time delay(i) + n*dt. Unit of H: (m/s)^2, v times the
%                SIR in m/s. (On the axis of the piston the response starts
%                with a plateau of v*cp.)
%     err        Optional: 0 when every contribution fell inside the window,
%                -2 ('warn') or -3 ('ignore') otherwise.
%
%   With alpha ~= 0 each impulse becomes the lossy, dispersed pulse of the
%   medium over the element's distance (loss linear in frequency with its
%   causal dispersion); each pulse keeps the area of its impulse.
%
%   Ctrl-C stops a long call: it ends with "CTRL-C pressed!" and returns
%   nothing.
%
%   Element centres are carried sums, -a/2 + dx/2 + k*dx while <= a/2 (and
%   the same in y), so a row holds a/dx elements rounded to the nearest
%   whole number. A point on an element centre gets an infinite weight.
%
%   Example
%     Ro = [0 0 50; 5 0 50; 10 0 50];
%     H = vesk_plate(Ro, [10 10], [0.05 0.05 0.025 1000], 30, [1 1500 0]);
%     plot(30 + (0:999)*0.025, H);  xlabel('t [us]');
%
%   See also vesk_plate_mt, plate_exact.
