% VESK_TFM  Total focusing method: delay-and-sum of full-matrix capture.
%
%   I = vesk_tfm(D, Etx, Erx, dt, t0, cp, Ri)
%   I = vesk_tfm(D, Etx, Erx, dt, t0, cp, Ri, opts)
%
%   For every image point R_i and every transmit element t and receive
%   element r, the A-scan D(:, r, t) adds its sample at the two-way travel
%   time, weighted by the aperture weights of both elements:
%     I(i) = sum_t sum_r w_t w_r D(s, r, t),
%     s = ((|R_i - Etx_t| + |R_i - Erx_r|) * 1000 / cp - t0) / dt  (0-based),
%   the sample at s taken by linear interpolation between the two nearest
%   samples, (1 - f) D(k) + f D(k+1) with k = floor(s), f = s - k; a time
%   outside the record (s < 0 or s > nt - 1) adds 0. The sum is not
%   normalised.
%
%   Inputs
%     D      nt x Nrx x Ntx array: D(:, r, t) is the A-scan of receive
%            element r when transmit element t fires; sample k (0-based) at
%            time t0 + k dt.
%     Etx    Ntx x 3 transmit element centres [x y z] (mm).
%     Erx    Nrx x 3 receive element centres [x y z] (mm).
%     dt     Sampling period (us), positive.
%     t0     Time of the first sample (us).
%     cp     Sound speed (m/s), positive.
%     Ri     Ni x 3 image points [x y z] (mm), finite.
%     opts   Options, a struct whose fields are all optional (an empty
%            field, or [] for opts, keeps the defaults):
%              fnumber   the aperture of a point at depth z holds the
%                        elements with |x - x_e| <= z / (2 fnumber);
%                        positive; default: every element.
%              window    'none' (default), 'hann' or 'tukey': a weight
%                        over that aperture (over the array's x extent
%                        without an f-number); 'hann' weights the edges 0.
%              ratio     the taper ratio of 'tukey', 0 (flat) to 1 (hann);
%                        default 0.5.
%              cpus      worker threads; default: every online processor.
%              envelope  true: the magnitude of the image after a Hilbert
%                        transform along its depth lines; default false.
%                        A depth line is a run of consecutive points of Ri
%                        with the same x and y, so give Ri depth-fastest,
%                        as [X(:) Y(:) Z(:)] of meshgrid(x, z), with
%                        equally spaced depths.
%
%   Outputs
%     I      Ni x 1 image values.
%
%   Empty data or no image points give zeros (or an empty image). The
%   image points are divided among worker threads; the result does not
%   depend on their number. Ctrl-C stops every thread after its current
%   few points; each prints "Thread for observation points FIRST -> LAST
%   bailing out!" and the call ends with "CTRL-C pressed!".
%
%   Example
%     % A point scatterer at (0, 0, 20) mm under a 16-element array: each
%     % A-scan holds a short pulse at its two-way travel time.
%     dt = 0.02; cp = 1500; n = 16;
%     E = [((0:n-1)' - (n-1)/2) * 0.6, zeros(n, 2)];
%     t = (0:1999)' * dt;
%     D = zeros(2000, n, n);
%     for tx = 1:n
%       for rx = 1:n
%         tau = (norm([0 0 20] - E(tx, :)) + norm([0 0 20] - E(rx, :))) * 1000 / cp;
%         D(:, rx, tx) = cos(2*pi*5*(t - tau)) .* exp(-((t - tau) / 0.1).^2);
%       end
%     end
%     x = -5:0.1:5; z = 15:0.05:25;
%     [X, Z] = meshgrid(x, z);
%     I = vesk_tfm(D, E, E, dt, 0, cp, [X(:) 0*X(:) Z(:)], struct('envelope', true));
%     imagesc(x, z, 20 * log10(reshape(I, size(X)) / max(I))); caxis([-40 0]);
%     xlabel('x (mm)'); ylabel('z (mm)'); axis image; colorbar
%
%   See also vesk_das_pw, synthfocus_mt.
