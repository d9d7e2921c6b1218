% VESK_SET_DISC_MT  Array of circular elements, multi-threaded.
%
%   H = vesk_set_disc_mt(Ro, R, E, s_par, delay, m_par, foc_met, focal, ...
%                        steer_met, steer_par, apod_met, apod, win_par, n_cpus)
%   H = vesk_set_disc_mt(..., n_cpus, err_level)
%   [H, err] = vesk_set_disc_mt(...)
%
%   The response of vesk_set_disc, identical to it, with the observation
%   points divided among n_cpus worker threads (truncated towards zero, at
%   least 1). Inputs 1 to 13 and the outputs are those of vesk_set_disc;
%   err_level is input 15.
%
%   See also vesk_set_disc, vesk_set_plate_mt.
