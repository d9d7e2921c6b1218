% BEAMSUM_SET  Delay-and-sum response of a driven array, as one unit sample
% at its centroid.
%
%   H = beamsum_set(Ro, E, s_par, delay, cp, foc_met, focal, steer_met,
%                   steer_par, apod_met, apod, win_par)
%   H = beamsum_set(..., err_level)
%   [H, err] = beamsum_set(...)
%
%   The array is a set of point elements at the centres E. For each
%   observation point, element j adds its apodization weight w_j at the
%   sample of its travel time to the point plus its focusing and steering
%   delays,
%     n_j = round(((1000 r_j) / cp - delay + (steering_j + focusing_j)) / dt),
%   and the summed response is then replaced by one unit sample at its
%   centroid round(sum(k s[k]) / sum(s[k])) (halves to even): the effective
%   delay of the whole driven array.
%
%   Inputs
%     Ro         No x 3 observation points [x y z] (mm).
%     E          Ne x 3 element centres [x y z] (mm).
%     s_par      [dt nt]: time step (us, positive) and number of samples.
%     delay      Start of the window (us): one value, or one per point.
%     cp         Sound speed (m/s), positive.
%     foc_met    Focusing: 'off', 'x', 'y', 'xy', 'x+y' or 'ud'. With xmax,
%                ymax the largest |x|, |y| of the centres and rmax =
%                sqrt(xmax^2 + ymax^2), an element at (x, y) gets
%                  'x'    1000 (sqrt(F^2 + xmax^2) - sqrt(F^2 + x^2)) / cp
%                  'y'    the same in y
%                  'xy'   1000 (sqrt(F^2 + rmax^2) - sqrt(F^2 + x^2 + y^2)) / cp
%                  'x+y'  1000 (sqrt(F^2 + rmax^2) - sqrt(F^2 + x^2)
%                               - sqrt(F^2 + y^2)) / cp
%                so the outer elements fire first and the wave converges at
%                depth F; 'ud' takes the caller's delay per element.
%     focal      The focus depth F (mm), a scalar; for 'ud' Ne delays (us).
%     steer_met  Steering: 'off', 'x', 'y' or 'xy'. 'x' delays an element
%                by 1000 (x + xmax) sin(theta) / cp, tilting the beam by
%                theta in the x-z plane; 'y' the same with phi; 'xy' both.
%     steer_par  [theta phi] (degrees), also needed for 'off'.
%     apod_met   Apodization: 'off' (every weight 1), 'ud' (the weights of
%                apod), or a window of r = sqrt(x^2 + y^2): 'triangle'
%                1 - r/rmax, 'gauss' exp(-p r^2/rmax^2), 'raised'
%                p + cos(pi r/rmax), 'simply' 1 - r^2/rmax^2, 'clamped'
%                (1 - r^2/rmax^2)^2. When every centre lies on the z axis
%                (rmax = 0) the windows take their value on the axis.
%     apod       Ne weights for 'ud'; not read otherwise.
%     win_par    The window parameter p, a scalar (used by 'gauss' and
%                'raised').
%     err_level  Optional: 'stop' (default), 'warn' or 'ignore', for
%                element samples outside the window ("Delay out of bounds",
%                left out of the sums) and for centroids outside it
%                ("Centroid out of bounds", the column stays zero). When
%                there is no centroid (the weights inside the window sum to
%                0, or none fell inside), the column stays zero and the
%                centroid report carries offset 0.
%
%   Outputs
%     H          nt x No matrix, column i for point i.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Ctrl-C ends a long call with "CTRL-C pressed!".
%
%   Example
%     E = [(-15.5:1:15.5)' zeros(32, 2)];
%     H = beamsum_set([0 0 30], E, [0.025 2000], 0, 1500, 'x', 30, 'x', [10 0], 'off', [], 0);
%
%   See also beamsum, synthfocus.
