% VESK_SET_RINGS  Spatial impulse response of an annular array.
%
%   H = vesk_set_rings(Ro, radii, s_par, delay, m_par, foc_met, focal, ...
%                      apod_met, apod, win_par)
%   H = vesk_set_rings(..., err_level)
%   [H, err] = vesk_set_rings(...)
%
%   The SIR of a central disc and concentric rings in the plane z = 0,
%   centred on the z axis, with focusing and apodization (no steering):
%
%        radii = [r0, r1in, r1out, r2in, r2out, ...]
%           ___________
%          /  _______  \       element 0: the disc of radius r0 (none when
%         /  /  ___  \  \      r0 = 0); element i: the ring between
%        |  |  ( o )  |  |     r(2i-1) and r(2i); with an even number of
%         \  \  ---  /  /      radii the last one belongs to no element
%          \  -------  /
%           -----------
%
%   Per point the SIR of a full disc is computed once for every radius
%   (dx by dy surface elements), each ring's response is the outer disc's
%   minus the inner disc's, and element i adds w*g moved later by the whole
%   number of samples fix(D/dt) + 1, D its focusing delay; samples moved
%   outside the window are dropped.
%
%   Inputs
%     radii      A vector of Nr radii (mm); Ne = fix((Nr + 1)/2) elements.
%     s_par, delay, m_par, err_level   as for vesk_disc.
%     foc_met    'off' (D = 0), 'on' (D = 1000*(sqrt(F^2 + rmax^2) -
%                sqrt(F^2 + rho^2))/cp with rho the element's mean radius
%                and rmax that of the last element: the outer rings fire
%                first) or 'ud' (focal holds Nr delays in us, the first Ne
%                used).
%     focal      F (mm), or the Nr delays for 'ud'.
%     apod_met   as for vesk_set_plate, with r = rho and rmax = the last
%                element's mean radius; 'ud' takes Nr weights from apod.
%     win_par    p, a scalar.
%
%   Outputs
%     H          nt x No matrix of responses. Unit of H: (m/s)^2, v times
%                the array's SIR (m/s): the sum over the disc and the rings
%                of each one's weight times its SIR.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Example
%     H = vesk_set_rings([0 0 30], [2 2.2 4 4.2 6], [0.05 0.05 0.01 2000], ...
%                        15, [1 1500 0], 'on', 30, 'off', [], 0);
%
%   See also vesk_set_rings_mt, vesk_disc, vesk_set_disc.
