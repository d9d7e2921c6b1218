% VESK_SET_PLATE_MT  Array of rectangular elements, multi-threaded.
%
%   H = vesk_set_plate_mt(Ro, geom, E, s_par, delay, m_par, foc_met, focal, ...
%                         steer_met, steer_par, apod_met, apod, win_par, n_cpus)
%   H = vesk_set_plate_mt(..., n_cpus, err_level)
%   [H, err] = vesk_set_plate_mt(...)
%
%   The response of vesk_set_plate, identical to it, with the observation
%   points divided among n_cpus worker threads (truncated towards zero, at
%   least 1; more threads than points are not started). Inputs 1 to 13 and
%   the outputs are those of vesk_set_plate; err_level is input 15. Ctrl-C
%   stops every thread after its current point and the call ends with
%   "CTRL-C pressed!".
%
%   See also vesk_set_plate, vesk_set_disc_mt.
