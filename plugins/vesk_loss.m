% VESK_LOSS  Impulse response of the lossy medium from the origin to each point.
%
%   H = vesk_loss(Ro, t_par, delay, m_par)
%
%   Column i is the attenuated, dispersed unit pulse that the medium makes
%   of an impulse sent from the origin to point i: the pulse of the SIR
%   plug-ins' attenuation filter (loss linear in frequency with its causal
%   dispersion) over the distance r = sqrt(x^2 + y^2 + z^2), weight 1,
%   starting at sample k = fix((r*1000/cp - delay)/dt + 1). The pulse is
%   placed circularly: a k outside 0 .. nt-1 lands at k modulo nt, and a
%   tail past the end continues at the start. Every column sums to 1.
%
%   Inputs
%     Ro         No x 3 observation points [x y z] (mm).
%     t_par      [dt nt]: time step (us, positive) and samples (truncated).
%     delay      Start time of each column (us): a scalar or one per point.
%     m_par      [cp alpha]: sound speed (m/s) and attenuation (dB/(cm MHz)).
%
%   Output
%     H          nt x No matrix, without unit: each column sums to 1.
%
%   Ctrl-C ends a long call between two points with "CTRL-C pressed!".
%
%   Example
%     H = vesk_loss([0 0 50], [0.02 512], 30, [1500 0.5]);
%
%   See also vesk_plate.
