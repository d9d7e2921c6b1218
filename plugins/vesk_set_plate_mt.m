% VESK_SET_PLATE_MT  Array of rectangular elements, multi-threaded.
%
%   H = vesk_set_plate_mt(Ro, geom, E, s_par, delay, m_par, foc_met, focal, ...
%                         steer_met, steer_par, apod_met, apod, win_par, n_cpus)
%   H = vesk_set_plate_mt(..., n_cpus, err_level)
%   [H, err] = vesk_set_plate_mt(...)
%
%   The response of vesk_set_plate, identical to it, with the observation
%   points divided among n_cpus worker threads (truncated towards zero, at
%   least 1; more threads than points, or than 256, are not started). Inputs 1 to 13 and
%   the outputs are those of vesk_set_plate; err_level is input 15. Ctrl-C
%   stops every thread after its current point and the call ends with
%   "CTRL-C pressed!".
%   H is v times the array's SIR, in (m/s)^2: the sum over the elements of
%   each element's weight times its SIR (m/s), as for the serial plug-in.
%
%   Example
%     % The beam of vesk_set_plate's example across the 15-degree line:
%     % 121 points at a range of 28 mm, from -30 to 30 degrees, on 4 threads
%     E = [((0:63)' - 31.5)*0.3, zeros(64, 2)];
%     th = (-30:0.5:30)';
%     Ro = 28 * [sind(th) zeros(size(th)) cosd(th)];
%     H = vesk_set_plate_mt(Ro, [0.25 5], E, [0.05 0.05 0.01 3000], 15, ...
%                           [1 1500 0], 'x', 30, 'x', [15 0], 'off', [], 0, 4);
%     plot(th, max(H))
%
%   See also vesk_set_plate, vesk_set_disc_mt.
