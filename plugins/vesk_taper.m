% VESK_TAPER  The apodization window of the array plug-ins.
%
%   w = vesk_taper(apod_met, N, p)
%
%   Samples the apodization law of the arrays at N positions across a
%   one-dimensional aperture of half-width 1: sample i (0-based) lies at
%   x = 2*(0.5 - i/N), so the first sample is the edge x = 1 and the last
%   lies one step short of the other edge, and its value is the law at
%   r = |x| with rmax = 1:
%
%     'triangle'  1 - r            'simply'   1 - r^2
%     'gauss'     exp(-p*r^2)      'clamped'  (1 - r^2)^2
%     'raised'    p + cos(pi*r)    'off'      all zeros
%
%   Inputs
%     apod_met   One of the names above ('ud' has no meaning here).
%     N          Number of samples, truncated towards zero, at least 0.
%     p          The law's parameter (used by 'gauss' and 'raised').
%
%   Output
%     w          N x 1 column.
%
%   Example
%     w = vesk_taper('triangle', 4, 0)   % [0; 0.5; 1; 0.5]
%
%   See also vesk_set_plate.
