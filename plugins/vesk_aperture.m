% VESK_APERTURE  A transducer or array as one value, checked.
%
%   ap = vesk_aperture(kind, [dx dy], args...)
%
%   Builds the struct that the field plug-ins (vesk_pressure, vesk_echo,
%   vesk_cw) read:
%     ap.kind  the SIR plug-in's name without "vesk_": plate, disc, strip,
%              plate_foc, disc_foc, bowl_in, bowl_out, tube_in, tube_out,
%              set_plate, set_disc, set_rings, set_tube_in, set_tube_out
%     ap.args  a cell of that plug-in's inputs other than the points, the
%              sampling, the start times, the material, the CPU count and
%              the error level, in its own order (set_plate:
%              {[a b], E, foc_met, focal, steer_met, steer_par, apod_met,
%              apod, win_par})
%     ap.step  [dx dy], the surface steps (mm)
%   and checks it with the SIR plug-in's own readers: a refusal is that
%   plug-in's message (with its argument numbers), prefixed
%   "aperture (vesk_KIND): ".
%
%   Example
%     E = vesk_layout_linear(16, 0.3);
%     ap = vesk_aperture('set_plate', [0.05 0.05], [0.25 5], E, 'xy', 30, ...
%                        'off', [0 0], 'off', ones(16, 1), 0);
%     ap.kind
%
%   See also vesk_pressure, vesk_layout_linear, vesk_layout_matrix.
