% VESK_TUBE_IN  Spatial impulse response of a concave (line-focusing) cylindrical strip.
%
%   H = vesk_tube_in(Ro, geom, s_par, delay, m_par)
%   H = vesk_tube_in(Ro, geom, s_par, delay, m_par, err_level)
%   [H, err] = vesk_tube_in(...)
%
%   Computes the spatial impulse response (SIR) of a strip cut from a
%   circular cylinder of radius R, curved towards the field. The cylinder's
%   axis runs parallel to x through (y, z) = (0, R): that line is the focal
%   line. The strip's centre line is the x axis itself (its deepest line);
%   it is a long along x (from -a/2 to a/2) and b wide across, b being the
%   chord in y, so its two long edges lie at y = -b/2 and y = b/2 in the
%   plane z = h, h = R - sqrt(R^2 - (b/2)^2). The strip is cut into rows at
%   angles phi around the axis, asin(dy/R) apart, each at ys = R*sin(phi),
%   zs = R - sqrt(R^2 - ys^2), and each row into elements dx long; every
%   element has the area R*dx*asin(dy/R) and adds v*dA/(2*pi*r)/dt*1000 at
%   the sample of its travel time r/cp, or nothing when it is hidden.
%
%   Visibility is the cylinder's own. An element's normal lies in the y-z
%   plane and points to the axis; the element is hidden when
%   -(ys*(y - ys) + (zs - R)*(z - zs)) < 0 (it faces away from the point),
%   and every element is hidden from a point at z <= h outside the
%   cylinder, abs(y) > sqrt(z*(2*R - z)) (behind the strip). Neither test
%   depends on x, so a long strip is seen alike from points anywhere along
%   it. Hidden elements are still tested against the time window.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     geom       [a b R]: length along x, width (chord in y), radius of the
%                cylinder (mm); a and b finite, not negative; R positive and
%                finite. b > 2*R ends the call with "Error in vesk_tube_in:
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
%   On the focal line, at (x0, 0, R), the elements of one line across the
%   strip (one xs) all lie at the distance sqrt(R^2 + (x0 - xs)^2) and add
%   into one sample. With alpha ~= 0 each impulse becomes the medium's
%   lossy pulse (see vesk_plate). Ctrl-C ends a long call with
%   "CTRL-C pressed!".
%
%   Example
%     Ro = [zeros(3,2) [20; 40; 60]];
%     H = vesk_tube_in(Ro, [10 6 40], [0.05 0.05 0.025 2000], 0, [1 1500 0]);
%
%   See also vesk_tube_in_mt, vesk_tube_out, vesk_strip.
