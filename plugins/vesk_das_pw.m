% VESK_DAS_PW  Delay-and-sum of plane-wave transmits, coherently compounded.
%
%   I = vesk_das_pw(D, E, angles, dt, t0, cp, Ri)
%   I = vesk_das_pw(D, E, angles, dt, t0, cp, Ri, opts)
%
%   Page a of D holds the A-scans of every element after a plane wave
%   steered at angles(a) (degrees, in the x-z plane) left the array: the
%   wave leaves the array plane at t = 0 at the element where it starts,
%   the element of smallest x for angles >= 0 and of largest x for angles
%   < 0, (x_s, z_s). Every element receives. For image point (x, y, z):
%     tau_a = ((x - x_s) sin(angle) + (z - z_s) cos(angle)) * 1000 / cp,
%     I = sum_a sum_r w_r D(s, r, a),
%     s = (tau_a + |R - E_r| * 1000 / cp - t0) / dt  (0-based),
%   the sample at s taken by linear interpolation between the two nearest
%   samples; a time outside the record adds 0. The sum over the angles
%   (coherent compounding) is not normalised.
%
%   Inputs
%     D       nt x Ne x Na array: D(:, r, a) is the A-scan of element r for
%             angle a; sample k (0-based) at time t0 + k dt.
%     E       Ne x 3 element centres [x y z] (mm).
%     angles  Na steering angles (degrees), strictly between -90 and 90.
%     dt      Sampling period (us), positive.
%     t0      Time of the first sample (us).
%     cp      Sound speed (m/s), positive.
%     Ri      Ni x 3 image points [x y z] (mm), finite.
%     opts    Options as for vesk_tfm (fnumber, window, ratio, cpus,
%             envelope); the f-number and the window apply to the receive
%             elements.
%
%   Outputs
%     I       Ni x 1 image values.
%
%   Empty data or no image points give zeros (or an empty image). Ctrl-C
%   ends the call with "CTRL-C pressed!" as for vesk_tfm.
%
%   Example
%     % A point scatterer at (2, 0, 20) mm, 32 elements, 5 angles: each
%     % A-scan holds a short pulse at the plane wave's arrival plus the echo.
%     dt = 0.02; cp = 1500; n = 32; angles = -10:5:10;
%     E = [((0:n-1)' - (n-1)/2) * 0.3, zeros(n, 2)];
%     t = (0:1999)' * dt; P = [2 0 20];
%     D = zeros(2000, n, numel(angles));
%     for a = 1:numel(angles)
%       th = angles(a) * pi / 180;
%       if th >= 0, xs = min(E(:, 1)); else xs = max(E(:, 1)); end
%       for r = 1:n
%         tau = ((P(1) - xs) * sin(th) + P(3) * cos(th) + norm(P - E(r, :))) * 1000 / cp;
%         D(:, r, a) = cos(2*pi*5*(t - tau)) .* exp(-((t - tau) / 0.1).^2);
%       end
%     end
%     x = -3:0.1:7; z = 15:0.05:25;
%     [X, Z] = meshgrid(x, z);
%     I = vesk_das_pw(D, E, angles, dt, 0, cp, [X(:) 0*X(:) Z(:)], struct('fnumber', 1.5, 'envelope', true));
%     imagesc(x, z, 20 * log10(reshape(I, size(X)) / max(I))); caxis([-40 0]);
%     xlabel('x (mm)'); ylabel('z (mm)'); axis image; colorbar
%
%   See also vesk_tfm, synthfocus_mt.
