% VESK_LAYOUT_MATRIX  Element centres of a matrix array.
%
%   E = vesk_layout_matrix(Nx, Ny, px, py)
%
%   Nx by Ny elements with pitches px along x and py along y (mm), centred
%   on the origin, z = 0; x runs fastest: row i + (j - 1) Nx is element
%   (i, j). The array plug-ins take E as it is.
%
%   Example
%     E = vesk_layout_matrix(2, 3, 0.5, 0.5)
%
%   See also vesk_layout_linear, vesk_set_plate, vesk_aperture.
