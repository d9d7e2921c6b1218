% VESK_SET_TUBE_OUT  Spatial impulse response of an array of convex cylindrical elements.
%
%   H = vesk_set_tube_out(Ro, geom, E, s_par, delay, m_par, foc_met, focal, ...
%                         steer_met, steer_par, apod_met, apod, win_par)
%   H = vesk_set_tube_out(..., err_level)
%   [H, err] = vesk_set_tube_out(...)
%
%   The summed SIR of an array of equal convex (defocusing) strips of a
%   circular cylinder whose axis is parallel to x. Element i covers
%   E(i,1) - a/2 <= x <= E(i,1) + a/2; its surface is the convex strip moved
%   to the mirror position of E(i,3) (a larger E(i,3) lies lower). Every
%   strip is centred on y = 0 (E(i,2) enters only the laws):
%
%     z ^     ____________      the strip seen along x: chord b, radius R,
%       |    /            \     highest point at z = -zc,
%       |                       axis at z = -(zc + R)
%       +------------------> y
%
%   Surface elements step dx along x and dphi = asin(dy/R) in angle (area
%   R*dx*dphi). An element counts only when it faces the point on its own
%   cylinder (the cosine between its normal and the path is not negative).
%   Delays, weights and the rest as in vesk_set_plate.
%
%   Inputs
%     geom       [a b R]: strip length along x, chord width, radius (mm);
%                R positive; b must not exceed 2R.
%     the others as for vesk_set_plate.
%
%   Outputs
%     H, err     as for vesk_set_plate; H is v times the array's SIR, in
%                (m/s)^2.
%
%   Example
%     E = [((0:31)' - 15.5)*0.5, zeros(32, 2)];
%     H = vesk_set_tube_out([0 0 40], [0.45 8 40], E, [0.05 0.05 0.01 3000], ...
%                           20, [1 1500 0], 'x', 40, 'off', [0 0], 'off', [], 0);
%
%   See also vesk_set_tube_out_mt, vesk_set_tube_in, vesk_tube_out.
