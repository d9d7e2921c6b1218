% VESK_DISC_FOC_MT  Spatial impulse response of a focused circular piston, multi-threaded.
%
%   H = vesk_disc_foc_mt(Ro, R, s_par, delay, m_par, foc_met, F, n_cpus)
%   H = vesk_disc_foc_mt(Ro, R, s_par, delay, m_par, foc_met, F, n_cpus, err_level)
%   [H, err] = vesk_disc_foc_mt(...)
%
%   The same response as vesk_disc_foc, with the observation points divided
%   among worker threads (worker k of n takes the points from k*No/n up to
%   (k+1)*No/n). The result is identical to that of vesk_disc_foc.
%
%   Inputs
%     Ro, R, s_par, delay, m_par, foc_met, F   as for vesk_disc_foc: points
%                [x y z] (mm), radius (mm), [dx dy dt nt] (mm, mm, us,
%                samples), start times (us), [v cp alpha] (m/s, m/s,
%                dB/(cm MHz)), 'off', 'x', 'y', 'xy' or 'x+y', focal depth (mm).
%     n_cpus     Number of threads, truncated towards zero, at least 1; more
%                threads than observation points, or than 256, are not
%                started.
%     err_level  Optional: 'stop' (default), 'warn' or 'ignore'. Under 'stop'
%                a worker that meets a contribution outside the window
%                prints its report and the other workers stop after their
%                current point; the call then ends with an empty error.
%
%   Outputs
%     H          nt x No matrix of responses, as for vesk_disc_foc.
%                Unit of H: (m/s)^2, v times the SIR in m/s.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Ctrl-C stops every thread after its current point; each prints
%   "Thread for observation points FIRST -> LAST bailing out!" and the call
%   ends with "CTRL-C pressed!".
%
%   Example
%     % 100 points on the axis, through the focus at 40 mm, on 4 threads
%     Ro = [zeros(100, 2) linspace(10, 80, 100)'];
%     H = vesk_disc_foc_mt(Ro, 5, [0.05 0.05 0.025 4000], 0, [1 1500 0], 'xy', 40, 4);
%     plot(Ro(:, 3), max(H))
%
%   See also vesk_disc_foc, vesk_plate_foc_mt.
