% VESK_TUBE_OUT  Spatial impulse response of a convex (defocusing) cylindrical strip.
%
%   H = vesk_tube_out(Ro, geom, s_par, delay, m_par)
%   H = vesk_tube_out(Ro, geom, s_par, delay, m_par, err_level)
%   [H, err] = vesk_tube_out(...)
%
%   Computes the spatial impulse response (SIR) of a strip cut from a
%   circular cylinder of radius R, bulging towards the field: the mirror
%   image of vesk_tube_in in the plane z = 0. The cylinder's axis runs
%   parallel to x through (y, z) = (0, -R), behind the strip; the strip's
%   centre line is the x axis (its foremost line), it is a long along x and
%   b wide across (the chord in y), and its long edges lie in the plane
%   z = -h, h = R - sqrt(R^2 - (b/2)^2). Rows at angles phi around the
%   axis, asin(dy/R) apart, at ys = R*sin(phi), zs = -(R - sqrt(R^2 - ys^2)),
%   elements dx long, each of area R*dx*asin(dy/R), adding
%   v*dA/(2*pi*r)/dt*1000 at the sample of its travel time r/cp.
%
%   Visibility is the cylinder's own: an element's outward normal lies in
%   the y-z plane, and the element is hidden when
%   ys*(y - ys) + (zs + R)*(z - zs) < 0 (it faces away from the point),
%   whatever the point's x. Hidden elements are still tested against the
%   time window.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     geom       [a b R]: length along x, width (chord in y), radius of the
%                cylinder (mm); a and b finite, not negative; R positive and
%                finite. b > 2*R ends the call with "Error in vesk_tube_out:
%                the y-size, b, must be less than the diameter 2R!" (after
%                every other input is checked); b = 2*R is a half-cylinder.
%     s_par      [dx dy dt nt]: element length dx along x (mm), positive and
%                large enough to step along a; dy (mm), positive, sets the
%                angular step asin(dy/R), large enough to step across the
%                width (dy > R gives no element and an all-zero response); time step dt (us), positive; number of
%                samples nt (truncated towards zero, 0 to 2147483647).
%     delay      Start time of each response (us): a scalar for all points,
%                or one value per observation point (any shape).
%     m_par      [v cp alpha]: normal velocity v (m/s), sound speed cp (m/s),
%                attenuation alpha (dB/(cm MHz)); alpha = 0 is lossless.
%     err_level  Optional: 'stop' (the default), 'warn' or 'ignore', as for
%                vesk_plate.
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
%     H = vesk_tube_out(Ro, [10 6 40], [0.05 0.05 0.025 2000], 0, [1 1500 0]);
%
%   See also vesk_tube_out_mt, vesk_tube_in, vesk_strip.
