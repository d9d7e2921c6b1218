% VESK_PRESSURE  Pressure of a baffled aperture driven with a velocity pulse.
%
%   [P, t0] = vesk_pressure(Ro, ap, v, dt, m_par)
%   [P, t0] = vesk_pressure(Ro, ap, v, dt, m_par, cpus)
%   [P, t0] = vesk_pressure(Ro, ap, v, dt, m_par, cpus, window)
%
%   The pressure (Pa) at each observation point of an aperture whose surface
%   moves with the normal velocity v(t):
%
%     p = rho0 * (D v * h),   (f * g)[n] = dt sum_k f[k] g[n-k],
%                             D f[n] = (f[n] - f[n-1]) / dt,  f[-1] = 0,
%
%   dt in seconds, h the aperture's SIR at the point (its SIR plug-in's
%   result for v = 1, in m/s), on the same surface elements.
%
%   Inputs
%     Ro      No x 3 observation points (mm), finite.
%     ap      An aperture (see vesk_aperture): struct with kind, args, step.
%     v       Normal velocity samples (m/s), a vector sampled at dt.
%     dt      Time step (us).
%     m_par   [rho0 cp alpha]: density (kg/m^3), sound speed (m/s),
%             attenuation (dB/(cm MHz)).
%     cpus    Worker threads (default 1).
%     window  [t_start nt]: every column starts at t_start (us) and holds
%             nt samples; what falls outside is dropped without a report.
%             Without it each column has its own window, from a bound of
%             the first sample any surface element (with its focusing and
%             steering delays) can reach to the last sample of the
%             response; the rows of P are the longest of them. An
%             automatic window longer than 10^7 samples is refused.
%
%   Outputs
%     P       nt x No pressure (Pa), one column per point.
%     t0      1 x No start time of each column (us).
%
%   A lossy medium's responses are cut to the geometric windows. Ctrl-C
%   ends the call with "CTRL-C pressed!".
%
%   Example
%     ap = vesk_aperture('disc', [0.05 0.05], 5);
%     v = sin(2*pi*5*(0:39)*0.01);                 % 2 cycles at 5 MHz
%     [P, t0] = vesk_pressure([0 0 20; 2 0 20], ap, v, 0.01, [1000 1500 0]);
%     max(abs(P))                                  % peak pressure per point
%
%   See also vesk_aperture, vesk_disc, vesk_set_plate.
