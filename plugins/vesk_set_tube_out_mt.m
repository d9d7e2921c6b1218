% VESK_SET_TUBE_OUT_MT  Array of convex cylindrical elements, multi-threaded.
%
%   H = vesk_set_tube_out_mt(Ro, geom, E, s_par, delay, m_par, foc_met, focal, ...
%                          steer_met, steer_par, apod_met, apod, win_par, n_cpus)
%   H = vesk_set_tube_out_mt(..., n_cpus, err_level)
%   [H, err] = vesk_set_tube_out_mt(...)
%
%   The response of vesk_set_tube_out, identical to it, with the observation
%   points divided among n_cpus worker threads (truncated towards zero, at
%   least 1). Inputs 1 to 13 and the outputs are those of vesk_set_tube_out;
%   err_level is input 15. The width check (b <= 2R) is made before any
%   thread starts.
%
%   See also vesk_set_tube_out, vesk_set_plate_mt.
