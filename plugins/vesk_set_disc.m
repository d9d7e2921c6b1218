% VESK_SET_DISC  Spatial impulse response of an array of circular elements.
%
%   H = vesk_set_disc(Ro, R, E, s_par, delay, m_par, foc_met, focal, ...
%                     steer_met, steer_par, apod_met, apod, win_par)
%   H = vesk_set_disc(..., err_level)
%   [H, err] = vesk_set_disc(...)
%
%   The summed SIR of an array of equal flat discs of radius R in a rigid
%   baffle, all in the plane z = 0, element i centred on (E(i,1), E(i,2)):
%
%        y ^    _     _     _
%          |   (o)   (o)   (o)      each circle one element of radius R;
%          |    -     -     -       o its centre; the third column of E is
%          +-------------------> x  required but not used
%
%   Each disc is cut into dx by dy surface elements (rows from yc - R + dy/2,
%   each row clipped to the disc's chord) whose impulses are delayed by the
%   element's steering and focusing delays and scaled by its weight, exactly
%   as in vesk_set_plate.
%
%   Inputs
%     R          Element radius (mm), a scalar.
%     Ro, E, s_par, delay, m_par, foc_met, focal, steer_met, steer_par,
%     apod_met, apod, win_par, err_level
%                as for vesk_set_plate: points (mm), Ne x 3 centres (mm),
%                [dx dy dt nt], start times (us), [v cp alpha], the focusing
%                law ('off', 'x', 'y', 'xy', 'x+y', 'ud') and its depth F
%                (mm) or Ne delays (us), the steering law ('off', 'x', 'y',
%                'xy') and [theta phi] (degrees), the apodization law
%                ('off', 'ud', 'triangle', 'gauss', 'raised', 'simply',
%                'clamped') with its Ne weights and parameter p, and the
%                optional 'stop', 'warn' or 'ignore'.
%
%   Outputs
%     H          nt x No matrix of summed responses. Unit of H: (m/s)^2, v
%                times the array's SIR (m/s), as for vesk_set_plate.
%     err        Optional: 0, -2 ('warn') or -3 ('ignore').
%
%   Example
%     E = [((0:15)' - 7.5)*1.2, zeros(16, 2)];
%     H = vesk_set_disc([0 0 25], 0.5, E, [0.05 0.05 0.01 2000], 10, ...
%                       [1 1500 0], 'x', 25, 'off', [0 0], 'triangle', [], 0);
%
%   See also vesk_set_disc_mt, vesk_set_plate, vesk_disc.
