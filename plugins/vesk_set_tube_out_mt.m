% VESK_SET_TUBE_OUT_MT  Array of convex cylindrical elements, multi-threaded.
%
%   H = vesk_set_tube_out_mt(Ro, geom, E, s_par, delay, m_par, foc_met, focal, ...
%                          steer_met, steer_par, apod_met, apod, win_par, n_cpus)
%   H = vesk_set_tube_out_mt(..., n_cpus, err_level)
%   [H, err] = vesk_set_tube_out_mt(...)
%
%   The response of vesk_set_tube_out, identical to it, with the observation
%   points divided among n_cpus worker threads (truncated towards zero, at
%   least 1; more threads than points, or than 256, are not started). Inputs 1 to 13 and the outputs are those of vesk_set_tube_out;
%   err_level is input 15. The width check (b <= 2R) is made before any
%   thread starts.
%   H is v times the array's SIR, in (m/s)^2: the sum over the elements of
%   each element's weight times its SIR (m/s), as for the serial plug-in.
%
%   Example
%     % vesk_set_tube_out's array at 65 points across its focus, on 4 threads
%     E = [((0:31)' - 15.5)*0.5, zeros(32, 2)];
%     Ro = [linspace(-8, 8, 65)' zeros(65, 1) 40 * ones(65, 1)];
%     H = vesk_set_tube_out_mt(Ro, [0.45 8 40], E, [0.05 0.05 0.01 3000], ...
%                              20, [1 1500 0], 'x', 40, 'off', [0 0], 'off', [], 0, 4);
%     plot(Ro(:, 1), max(H))
%
%   See also vesk_set_tube_out, vesk_set_plate_mt.
