% VESK_SET_RINGS_MT  Annular array, multi-threaded.
%
%   H = vesk_set_rings_mt(Ro, radii, s_par, delay, m_par, foc_met, focal, ...
%                         apod_met, apod, win_par, n_cpus)
%   H = vesk_set_rings_mt(..., n_cpus, err_level)
%   [H, err] = vesk_set_rings_mt(...)
%
%   The response of vesk_set_rings, identical to it, with the observation
%   points divided among n_cpus worker threads (input 11, truncated towards
%   zero, at least 1; more threads than points, or than 256, are not
%   started); err_level is input 12.
%   H is v times the array's SIR, in (m/s)^2: the sum over the elements of
%   each element's weight times its SIR (m/s), as for the serial plug-in.
%
%   Example
%     % vesk_set_rings's array at 41 points across its focus, on 4 threads
%     Ro = [linspace(0, 10, 41)' zeros(41, 1) 30 * ones(41, 1)];
%     H = vesk_set_rings_mt(Ro, [2 2.2 4 4.2 6], [0.05 0.05 0.01 2000], ...
%                           15, [1 1500 0], 'on', 30, 'off', [], 0, 4);
%     plot(Ro(:, 1), max(H))
%
%   See also vesk_set_rings.
