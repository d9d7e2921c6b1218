% VESK_BOWL_IN  Spatial impulse response of a concave (focused) spherical shell.
%
%   H = vesk_bowl_in(Ro, geom, s_par, delay, m_par)
%   H = vesk_bowl_in(Ro, geom, s_par, delay, m_par, err_level)
%   [H, err] = vesk_bowl_in(...)
%
%   Computes the spatial impulse response (SIR) of a bowl: a cap of a
%   sphere of radius Rc, curved towards the field. Its vertex, the deepest
%   point, lies at the origin and its axis along z; the rim is the circle of
%   radius R in the plane z = h, h = Rc - sqrt(Rc^2 - R^2); the centre of
%   curvature, the geometric focus, is the point (0, 0, Rc) in front of it.
%   Seen along z the bowl covers the disc of radius R: it is cut as that
%   disc is in vesk_disc (rows ys, elements xs, dx by dy), and each element
%   is lifted onto the sphere, to zs = Rc - sqrt(Rc^2 - xs^2 - ys^2), with
%   the area of its patch on the sphere (two triangles on the four corner
%   heights, so that the shell's area, about 2*pi*Rc*h, is larger than
%   pi*R^2). An element adds v*dA/(2*pi*r)/dt*1000 at the sample of its
%   travel time r/cp, and nothing when it is hidden from the point: when it
%   faces away from it, or when the point lies behind the bowl (at z <= h,
%   outside the sphere at its own height: sqrt(x^2 + y^2) >
%   sqrt(z*(2*Rc - z))). Hidden elements are still tested against the time
%   window.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     geom       [R Rc]: radius of the rim seen along z, radius of curvature
%                (mm); both positive and finite, R <= Rc (R = Rc is a
%                hemisphere). A corner of a rim element that reaches past
%                the sphere takes the rim's height h.
%     s_par      [dx dy dt nt]: element sides (mm), positive and large enough
%                to step across the rim; time step dt (us), positive; number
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
%                SIR in m/s, as for vesk_plate.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   At the centre of curvature every element lies at the distance Rc, and
%   the whole response falls into one sample. With Rc much larger than R
%   the bowl is nearly flat and the response approaches that of vesk_disc.
%   With alpha ~= 0 each impulse becomes the medium's lossy pulse (see
%   vesk_plate). Ctrl-C ends a long call with "CTRL-C pressed!".
%
%   Example
%     Ro = [zeros(3,2) [20; 40; 60]];
%     H = vesk_bowl_in(Ro, [5 40], [0.05 0.05 0.025 2000], 0, [1 1500 0]);
%
%   See also vesk_bowl_in_mt, vesk_bowl_out, vesk_disc.
