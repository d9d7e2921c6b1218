% VESK_BOWL_OUT  Spatial impulse response of a convex (defocusing) spherical shell.
%
%   H = vesk_bowl_out(Ro, geom, s_par, delay, m_par)
%   H = vesk_bowl_out(Ro, geom, s_par, delay, m_par, err_level)
%   [H, err] = vesk_bowl_out(...)
%
%   Computes the spatial impulse response (SIR) of a dome: a cap of a
%   sphere of radius Rc, bulging towards the field. Its vertex, the
%   foremost point, lies at the origin and its axis along z; the rim is the
%   circle of radius R in the plane z = -h, h = Rc - sqrt(Rc^2 - R^2); the
%   centre of curvature is the point (0, 0, -Rc) behind it. The grid is that
%   of vesk_bowl_in, mirrored in the plane z = 0: each element of the disc
%   of radius R seen along z sits at zs = -(Rc - sqrt(Rc^2 - xs^2 - ys^2))
%   with its area on the sphere, and adds v*dA/(2*pi*r)/dt*1000 at the
%   sample of its travel time r/cp, or nothing when its outward normal
%   points away from the observation point. Hidden elements are still
%   tested against the time window.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     geom       [R Rc]: radius of the rim seen along z, radius of curvature
%                (mm); both positive and finite, R <= Rc. A corner of a rim
%                element that reaches past the sphere takes the rim's height.
%     s_par      [dx dy dt nt]: element sides (mm), positive and large enough
%                to step across the rim; time step dt (us), positive; number
%                of samples nt (truncated towards zero, 0 to 2147483647).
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
%     H = vesk_bowl_out(Ro, [5 40], [0.05 0.05 0.025 2000], 0, [1 1500 0]);
%
%   See also vesk_bowl_out_mt, vesk_bowl_in, vesk_disc.
