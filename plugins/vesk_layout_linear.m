% VESK_LAYOUT_LINEAR  Element centres of a linear array.
%
%   E = vesk_layout_linear(N, pitch)
%
%   N elements along x with the given pitch (mm), centred on the origin:
%   E(i, :) = [(i - 1 - (N - 1)/2) * pitch, 0, 0]. The array plug-ins
%   (vesk_set_plate, ...) take E as it is.
%
%   Example
%     E = vesk_layout_linear(4, 0.3)     % x = -0.45 -0.15 0.15 0.45
%
%   See also vesk_layout_matrix, vesk_set_plate, vesk_aperture.
