% VESK_SET_DISC_MT  Array of circular elements, multi-threaded.
%
%   H = vesk_set_disc_mt(Ro, R, E, s_par, delay, m_par, foc_met, focal, ...
%                        steer_met, steer_par, apod_met, apod, win_par, n_cpus)
%   H = vesk_set_disc_mt(..., n_cpus, err_level)
%   [H, err] = vesk_set_disc_mt(...)
%
%   The response of vesk_set_disc, identical to it, with the observation
%   points divided among n_cpus worker threads (truncated towards zero, at
%   least 1; more threads than points, or than 256, are not started). Inputs 1 to 13 and the outputs are those of vesk_set_disc;
%   err_level is input 15.
%   H is v times the array's SIR, in (m/s)^2: the sum over the elements of
%   each element's weight times its SIR (m/s), as for the serial plug-in.
%
%   Example
%     % vesk_set_disc's array at 81 points across its focus, on 4 threads
%     E = [((0:15)' - 7.5)*1.2, zeros(16, 2)];
%     Ro = [linspace(-10, 10, 81)' zeros(81, 1) 25 * ones(81, 1)];
%     H = vesk_set_disc_mt(Ro, 0.5, E, [0.05 0.05 0.01 2000], 10, ...
%                          [1 1500 0], 'x', 25, 'off', [0 0], 'triangle', [], 0, 4);
%     plot(Ro(:, 1), max(H))
%
%   See also vesk_set_disc, vesk_set_plate_mt.
