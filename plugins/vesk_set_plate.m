% VESK_SET_PLATE  Spatial impulse response of an array of rectangular elements.
%
%   H = vesk_set_plate(Ro, geom, E, s_par, delay, m_par, foc_met, focal, ...
%                      steer_met, steer_par, apod_met, apod, win_par)
%   H = vesk_set_plate(..., err_level)
%   [H, err] = vesk_set_plate(...)
%
%   Computes the summed spatial impulse response (SIR) of an array of equal
%   flat rectangles in a rigid baffle, driven with electronic focusing, beam
%   steering and apodization. Element i is an a x b rectangle in the plane
%   z = E(i,3), centred on (E(i,1), E(i,2)):
%
%        y ^   +---+ +---+ +---+ +---+     each box one element, sides a (x)
%          |   | o | | o | | o | | o |     by b (y); o its centre from E;
%          |   +---+ +---+ +---+ +---+     the boxes are cut into dx by dy
%          +-------------------------> x   surface elements
%
%   Each surface element adds w*v*dx*dy/(2*pi*r)/dt*1000 at the sample of
%   its travel time r/cp plus the element's steering and focusing delays
%   (a larger delay arrives later), w being the element's weight.
%
%   Inputs
%     Ro         No x 3 observation points [x y z] (mm).
%     geom       [a b]: element sides along x and y (mm).
%     E          Ne x 3 element centres [x y z] (mm); Ne may be 0.
%     s_par      [dx dy dt nt]: surface steps (mm), time step (us), samples.
%     delay      Start time of each response (us): a scalar, or one per point.
%     m_par      [v cp alpha]: normal velocity, sound speed (m/s), attenuation
%                (dB/(cm MHz)); alpha = 0 is lossless.
%     foc_met    Focusing: element (x, y), xmax = max|x|, ymax = max|y|,
%                rmax = sqrt(xmax^2 + ymax^2), delay in us:
%                  'off'  0
%                  'x'    1000*(sqrt(F^2 + xmax^2) - sqrt(F^2 + x^2))/cp
%                  'y'    1000*(sqrt(F^2 + ymax^2) - sqrt(F^2 + y^2))/cp
%                  'xy'   1000*(sqrt(F^2 + rmax^2) - sqrt(F^2 + x^2 + y^2))/cp
%                  'x+y'  1000*(sqrt(F^2 + rmax^2) - sqrt(F^2 + x^2) - sqrt(F^2 + y^2))/cp
%                  'ud'   focal holds one delay per element (us)
%                The outer elements fire first, so the wavelets meet at depth F.
%     focal      F (mm), a scalar; for 'ud' Ne delays (us).
%     steer_met  Steering: 'off', 'x' (1000*(x + xmax)*sin(theta)/cp),
%                'y' (1000*(y + ymax)*sin(phi)/cp) or 'xy' (their sum): a
%                delay growing linearly across the array tilts the beam by
%                theta in the x-z plane (phi in the y-z plane).
%     steer_par  [theta phi] (degrees), required also for 'off'.
%     apod_met   Apodization (r = sqrt(x^2 + y^2) of the element centre):
%                'off' (weight 1), 'ud' (apod), 'triangle' (1 - r/rmax),
%                'gauss' (exp(-p*r^2/rmax^2)), 'raised' (p + cos(pi*r/rmax)),
%                'simply' (1 - r^2/rmax^2), 'clamped' ((1 - r^2/rmax^2)^2).
%                With every centre on the z axis (rmax = 0) r/rmax counts as 0.
%     apod       Ne weights for 'ud'; not read otherwise.
%     win_par    p, a scalar (used by 'gauss' and 'raised').
%     err_level  Optional: 'stop' (default), 'warn' or 'ignore': what a
%                contribution outside the window does ("SIR out of bounds
%                (offset = N samples)"); each element stops at its own report
%                under 'stop', which ends the call.
%
%   Outputs
%     H          nt x No matrix: column i is the response at point i, sample
%                n at time delay(i) + n*dt. Unit of H: (m/s)^2, v times the
%                array's SIR (m/s): the sum over the elements of each
%                element's weight w times its SIR.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Example
%     % A 64-element linear array focused at 30 mm, steered by 15 degrees,
%     % at its steered focus: together the two laws meet (to second order
%     % in the element position) on the 15-degree line at a range of about
%     % 30*cos(15 deg)^2 = 28 mm (examples/array_demo.m maps the field);
%     % beside it, the same array on the axis at 30 mm.
%     E = [((0:63)' - 31.5)*0.3, zeros(64, 2)];
%     r = 30 * cosd(15)^2;
%     Ro = [r*sind(15) 0 r*cosd(15); 0 0 30];
%     H = vesk_set_plate(Ro, [0.25 5], E, [0.05 0.05 0.01 3000], 15, ...
%                        [1 1500 0], 'x', 30, 'x', [15 0], 'off', [], 0);
%     max(H)    % the steered focus, then the axis
%
%   See also vesk_set_plate_mt, vesk_set_disc, vesk_plate, vesk_taper.
