% VESK_DISC_MT  Spatial impulse response of a circular piston, multi-threaded.
%
%   H = vesk_disc_mt(Ro, R, s_par, delay, m_par, n_cpus)
%   H = vesk_disc_mt(Ro, R, s_par, delay, m_par, n_cpus, err_level)
%   [H, err] = vesk_disc_mt(...)
%
%   The same response as vesk_disc, with the observation points divided
%   among worker threads (worker k of n takes the points from k*No/n up to
%   (k+1)*No/n). The result is identical to that of vesk_disc.
%
%   Inputs
%     Ro, R, s_par, delay, m_par   as for vesk_disc: points [x y z] (mm),
%                radius (mm), [dx dy dt nt] (mm, mm, us, samples), start
%                times (us), [v cp alpha] (m/s, m/s, dB/(cm MHz)).
%     n_cpus     Number of threads, truncated towards zero, at least 1; more
%                threads than observation points, or than 256, are not
%                started.
%     err_level  Optional: 'stop' (default), 'warn' or 'ignore'.
%
%   Outputs
%     H          nt x No matrix of responses, as for vesk_disc.
%                Unit of H: (m/s)^2, v times the SIR in m/s.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Ctrl-C stops every thread after its current point; each prints
%   "Thread for observation points FIRST -> LAST bailing out!" and the call
%   ends with "CTRL-C pressed!".
%
%   Example
%     Ro = [linspace(0, 10, 200)' zeros(200,1) 50*ones(200,1)];
%     H = vesk_disc_mt(Ro, 5, [0.05 0.05 0.025 800], 32, [1 1500 0], 4);
%
%   See also vesk_disc, vesk_plate_mt.
