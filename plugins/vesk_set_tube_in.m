% VESK_SET_TUBE_IN  Spatial impulse response of an array of concave cylindrical elements.
%
%   H = vesk_set_tube_in(Ro, geom, E, s_par, delay, m_par, foc_met, focal, ...
%                        steer_met, steer_par, apod_met, apod, win_par)
%   H = vesk_set_tube_in(..., err_level)
%   [H, err] = vesk_set_tube_in(...)
%
%   The summed SIR of an array of equal concave (line-focusing) strips of a
%   circular cylinder whose axis is parallel to x. Element i covers
%   E(i,1) - a/2 <= x <= E(i,1) + a/2 and is raised by E(i,3); every strip is
%   centred on y = 0 (E(i,2) enters only the laws):
%
%     z ^          axis (focal line) at z = zc + R
%       |   \            /
%       |    \__________/    the strip seen along x: chord b, radius R,
%       +------------------> y   lowest point at z = zc
%
%   Surface elements step dx along x and dphi = asin(dy/R) in angle (area
%   R*dx*dphi). An element counts only when it faces the point on its own
%   cylinder: hidden when the cosine between its normal and the path is
%   negative, or when the point lies above the strip's edges (z - zc <= h,
%   h = R - sqrt(R^2 - (b/2)^2)) but outside the cylinder. Delays, weights
%   and the rest as in vesk_set_plate.
%
%   Inputs
%     geom       [a b R]: strip length along x, chord width, radius (mm);
%                R positive; b must not exceed 2R (b = 2R is a half
%                cylinder).
%     the others as for vesk_set_plate.
%
%   Outputs
%     H, err     as for vesk_set_plate; H is v times the array's SIR, in
%                (m/s)^2.
%
%   Example
%     E = [((0:31)' - 15.5)*0.5, zeros(32, 2)];
%     H = vesk_set_tube_in([0 0 40], [0.45 8 40], E, [0.05 0.05 0.01 3000], ...
%                          20, [1 1500 0], 'x', 40, 'off', [0 0], 'off', [], 0);
%
%   See also vesk_set_tube_in_mt, vesk_set_tube_out, vesk_tube_in.
