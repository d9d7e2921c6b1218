% VESK_PLATE_MT  Spatial impulse response of a rectangular piston, multi-threaded.
%
%   H = vesk_plate_mt(Ro, geom, s_par, delay, m_par, n_cpus)
%   H = vesk_plate_mt(Ro, geom, s_par, delay, m_par, n_cpus, err_level)
%   [H, err] = vesk_plate_mt(...)
%
%   The same response as vesk_plate, with the observation points divided
%   among worker threads: worker k of n takes the points from k*No/n up to
%   (k+1)*No/n. The result is identical to that of vesk_plate.
%
%   Inputs
%     Ro, geom, s_par, delay, m_par   as for vesk_plate: points [x y z] (mm),
%                sides [a b] (mm), [dx dy dt nt] (mm, mm, us, samples), start
%                times (us), [v cp alpha] (m/s, m/s, dB/(cm MHz)).
%     n_cpus     Number of threads, truncated towards zero, at least 1; more
%                threads than observation points, or than 256, are not
%                started.
%     err_level  Optional: 'stop' (default), 'warn' or 'ignore', as for
%                vesk_plate. With 'stop' each thread that meets a
%                contribution outside the window prints its report; all
%                threads stop and the call ends with an error.
%
%   Outputs
%     H          nt x No matrix of responses, as for vesk_plate.
%                Unit of H: (m/s)^2, v times the SIR in m/s.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore'), as for vesk_plate.
%
%   Ctrl-C stops every thread after its current point; each prints
%   "Thread for observation points FIRST -> LAST bailing out!" and the call
%   ends with "CTRL-C pressed!".
%
%   Example
%     Ro = [zeros(100,2) linspace(10, 100, 100)'];
%     H = vesk_plate_mt(Ro, [10 10], [0.05 0.05 0.025 4000], 0, [1 1500 0], 4);
%
%   See also vesk_plate, vesk_disc_mt.
