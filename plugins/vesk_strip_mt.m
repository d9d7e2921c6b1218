% VESK_STRIP_MT  Spatial impulse response of a line source, multi-threaded.
%
%   H = vesk_strip_mt(Ro, a, s_par, delay, m_par, n_cpus)
%   H = vesk_strip_mt(Ro, a, s_par, delay, m_par, n_cpus, err_level)
%   [H, err] = vesk_strip_mt(...)
%
%   The same response as vesk_strip, with the observation points divided
%   among worker threads (worker k of n takes the points from k*No/n up to
%   (k+1)*No/n). The result is identical to that of vesk_strip.
%
%   Inputs
%     Ro, a, s_par, delay, m_par   as for vesk_strip: points [x y z] (mm),
%                length along x (mm), [dx dy dt nt] (mm, mm, us, samples),
%                start times (us), [v cp alpha] (m/s, m/s, dB/(cm MHz)).
%     n_cpus     Number of threads, truncated towards zero, at least 1; more
%                threads than observation points, or than 256, are not
%                started.
%     err_level  Optional: 'stop' (default), 'warn' or 'ignore'. Under 'stop'
%                a worker that meets a contribution outside the window
%                prints its report and the other workers stop after their
%                current point; the call then ends with an empty error.
%
%   Outputs
%     H          nt x No matrix of responses, as for vesk_strip.
%                Unit of H: (m/s)^2, v times the SIR in m/s.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Ctrl-C stops every thread after its current point; each prints
%   "Thread for observation points FIRST -> LAST bailing out!" and the call
%   ends with "CTRL-C pressed!".
%
%   Example
%     % 100 points along x at z = 20 mm, on 4 threads
%     Ro = [linspace(-10, 10, 100)' zeros(100, 1) 20 * ones(100, 1)];
%     H = vesk_strip_mt(Ro, 10, [0.01 0.1 0.025 500], 10, [1 1500 0], 4);
%
%   See also vesk_strip, vesk_plate_mt.
