% VESK_BOWL_OUT_MT  Spatial impulse response of a convex spherical shell, multi-threaded.
%
%   H = vesk_bowl_out_mt(Ro, geom, s_par, delay, m_par, n_cpus)
%   H = vesk_bowl_out_mt(Ro, geom, s_par, delay, m_par, n_cpus, err_level)
%   [H, err] = vesk_bowl_out_mt(...)
%
%   The same response as vesk_bowl_out, with the observation points divided
%   among worker threads (worker k of n takes the points from k*No/n up to
%   (k+1)*No/n). The result is identical to that of vesk_bowl_out.
%
%   Inputs
%     Ro, geom, s_par, delay, m_par   as for vesk_bowl_out: points [x y z] (mm),
%                [R Rc] (mm), [dx dy dt nt] (mm, mm, us, samples),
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
%     H          nt x No matrix of responses, as for vesk_bowl_out.
%                Unit of H: (m/s)^2, v times the SIR in m/s.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Ctrl-C stops every thread after its current point; each prints
%   "Thread for observation points FIRST -> LAST bailing out!" and the call
%   ends with "CTRL-C pressed!".
%
%   Example
%     % 100 points on the axis, on 4 threads
%     Ro = [zeros(100, 2) linspace(10, 80, 100)'];
%     H = vesk_bowl_out_mt(Ro, [5 40], [0.05 0.05 0.025 4000], 0, [1 1500 0], 4);
%     plot(Ro(:, 3), max(H))
%
%   See also vesk_bowl_out, vesk_bowl_in_mt.
