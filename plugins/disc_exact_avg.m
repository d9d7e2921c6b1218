% DISC_EXACT_AVG  Closed-form SIR of a circular piston, averaged per sample.
%
%   H = disc_exact_avg(Ro, R, s_par, delay, m_par, N)
%
%   Computes the closed-form spatial impulse response (SIR) of a flat
%   circular piston in an infinite rigid baffle, as disc_exact does, but
%   each sample is the mean of the response over its sampling interval, so
%   that a pulse shorter than one sample keeps its true area. The flat part
%   of the response is integrated exactly, the arc-cosine (edge) part by
%   the trapezoid rule with N trapezoids. The disc lies in the plane z = 0,
%   centred on the origin.
%
%   Inputs
%     Ro         No x 3 matrix: observation points [x y z] (mm), one per row.
%     R          Radius of the disc (mm), from 0 up (R = 0 gives zeros).
%     s_par      [dt nt]: time step dt (us), positive; number of samples nt
%                (truncated towards zero, from 0 up).
%     delay      Time of the CENTRE of each point's first sample (us): a
%                scalar for all points, or one value per point (any shape).
%     m_par      [v cp]: normal velocity v (m/s), finite; sound speed cp
%                (m/s), positive.
%     N          Number of trapezoids per integral of the edge part
%                (truncated towards zero), at least 2.
%
%   Output
%     H          nt x No matrix: sample n of column i is v times the mean of
%                the SIR of point i over [tn - dt/2, tn + dt/2], tn =
%                delay(i) + n*dt, the scaling of disc_exact.
%                Unit of H: (m/s)^2, v times the SIR in m/s.
%                An interval that starts before t = 0 is integrated from 0
%                and still divided by dt.
%
%   As dt shrinks the samples approach those of disc_exact. The edge part
%   carries the trapezoid rule's error, largest where the arc cosine starts
%   and ends steeply: at dt = 0.1 us, 2 mm off the axis of a 5 mm disc at
%   50 mm, N = 10 differs from the exact mean by up to 0.2% of the peak
%   value (v*cp), N = 100 by up to 0.01%.
%
%   Points with z < 0 get the response of their mirror image at -z (the
%   baffled field is symmetric about the piston plane). Over the rim the
%   edge term's 0/0 at d = |z| takes its limit, and arc-cosine arguments
%   that rounding pushes just outside [-1, 1] are clamped, so every sample
%   is a finite number.
%
%   Ctrl-C ends a long call with "CTRL-C pressed!" and returns nothing.
%
%   Example
%     H = disc_exact_avg([0 0 50; 2 0 50], 5, [0.1 400], 0, [1 1500], 100);
%     % H(334, 1) is 250: the on-axis pulse covers a sixth of that sample.
%
%   See also disc_exact, vesk_disc.
