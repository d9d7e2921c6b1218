% VESK_CW  Continuous-wave (harmonic) pressure field of an aperture.
%
%   P = vesk_cw(Ro, ap, f0, m_par)
%   P = vesk_cw(Ro, ap, f0, m_par, cpus)
%
%   The complex pressure amplitude (Pa, time convention exp(j 2 pi f0 t))
%   at each observation point of an aperture driven at f0 with unit normal
%   velocity amplitude (1 m/s):
%
%     p = j omega rho0 * sum over surface elements of
%           w dA exp(-j k r - j omega tau) / (2 pi r),
%
%   omega = 2 pi f0, k = omega / cp, r the element's distance, tau its
%   focusing and steering delay and w its weight: the same surface
%   elements, delays and weights as the aperture's SIR plug-in, summed
%   directly (no SIR, no transform). Lossy (alpha > 0), each term is
%   multiplied by exp(-alpha_Np r), alpha_Np = alpha f0 100 / (20 log10(e))
%   per metre. An annular array (set_rings) fires ring i with its law's
%   delay D itself (its SIR plug-in fires it trunc(D/dt) + 1 samples late).
%
%   Inputs
%     Ro      No x 3 observation points (mm), finite.
%     ap      An aperture (see vesk_aperture): struct with kind, args, step.
%     f0      Frequency (MHz), positive.
%     m_par   [rho0 cp alpha]: density (kg/m^3), sound speed (m/s),
%             attenuation (dB/(cm MHz)).
%     cpus    Worker threads (default 1).
%
%   Output
%     P       No x 1 complex pressure amplitudes (Pa).
%
%   Ctrl-C ends the call with "CTRL-C pressed!".
%
%   Example
%     ap = vesk_aperture('disc', [0.02 0.02], 5);
%     z = (1:40)';
%     P = vesk_cw([zeros(40, 2) z], ap, 1, [1000 1500 0]);
%     plot(z, abs(P))                              % the on-axis maxima and zeros
%
%   See also vesk_aperture, vesk_pressure, vesk_echo.
