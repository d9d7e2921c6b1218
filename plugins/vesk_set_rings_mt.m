% VESK_SET_RINGS_MT  Annular array, multi-threaded.
%
%   H = vesk_set_rings_mt(Ro, radii, s_par, delay, m_par, foc_met, focal, ...
%                         apod_met, apod, win_par, n_cpus)
%   H = vesk_set_rings_mt(..., n_cpus, err_level)
%   [H, err] = vesk_set_rings_mt(...)
%
%   The response of vesk_set_rings, identical to it, with the observation
%   points divided among n_cpus worker threads (input 11, truncated towards
%   zero, at least 1); err_level is input 12.
%
%   See also vesk_set_rings.
