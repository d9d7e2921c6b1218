% BEAMSUM  Delay-and-sum response of a point transducer at the origin.
%
%   H = beamsum(Ro, s_par, delay, cp)
%   H = beamsum(Ro, s_par, delay, cp, err_level)
%   [H, err] = beamsum(...)
%
%   For every observation point, a signal that is zero but for one unit
%   sample at the one-way travel time from the origin to the point:
%     n = round((sqrt(x^2 + y^2 + z^2) * 1000 / cp - delay) / dt),
%   halves rounded to the even sample, counted from the start of the window.
%
%   Inputs
%     Ro         No x 3 matrix of observation points [x y z] (mm).
%     s_par      [dt nt]: time step (us, positive) and number of samples
%                (truncated towards zero), as a row or a column.
%     delay      Start of the window (us): one value for all points, or one
%                per point in any shape (storage order).
%     cp         Sound speed (m/s), positive.
%     err_level  Optional: what a unit sample outside the window does:
%                'stop' (default) prints "Delay out of bounds (offset = N
%                samples)" and ends the call with an error; 'warn' prints it
%                and goes on; 'ignore' goes on silently. Such a point's
%                column stays zero. N is n - nt + 1 past the window and n
%                before it.
%
%   Outputs
%     H          nt x No matrix, column i for point i.
%     err        Optional: 0 when every sample fell inside the window, else
%                -2 ('warn') or -3 ('ignore').
%
%   Ctrl-C ends a long call with "CTRL-C pressed!".
%
%   Example
%     H = beamsum([0 0 30; 10 0 30], [0.025 2000], 0, 1500);
%
%   See also beamsum_set, synthfocus.
