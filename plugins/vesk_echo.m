% VESK_ECHO  Pulse-echo signal of point scatterers.
%
%   [S, t0] = vesk_echo(Rs, amp, tx, rx, v, dt, m_par)
%   [S, t0] = vesk_echo(Rs, amp, tx, rx, v, dt, m_par, cpus)
%   [S, t0] = vesk_echo(Rs, amp, tx, rx, v, dt, m_par, cpus, window)
%
%   The signal received from point scatterers when the transmit aperture
%   tx is driven with the normal velocity v(t) and rx receives:
%
%     s = sum over scatterers of amp * rho0 / (2 cp^2) * (D^3 v * h_tx * h_rx),
%     (f * g)[n] = dt sum_k f[k] g[n-k],  D f[n] = (f[n] - f[n-1]) / dt,
%     f[-1] = 0,
%
%   dt in seconds, h_tx and h_rx the SIRs (m/s) of tx and rx at the
%   scatterer, as their SIR plug-ins give them (D keeps the length of v).
%
%   Inputs
%     Rs      Ns x 3 scatterer positions (mm), finite.
%     amp     Scattering amplitude: a scalar, or Ns values.
%     tx      Transmit aperture (see vesk_aperture).
%     rx      Receive aperture. With the field rx.each true (rx an array:
%             set_plate, set_disc, set_rings, set_tube_in or
%             set_tube_out), one column per element of rx (a ring of
%             set_rings), each element with its own weight and focusing
%             and steering delays: one transmit of full-matrix capture.
%             Without the field, or false, one column for rx with its
%             focusing, steering and apodization.
%     v       Normal velocity samples (m/s) of tx, a vector sampled at dt.
%     dt      Time step (us).
%     m_par   [rho0 cp alpha]: density (kg/m^3), sound speed (m/s),
%             attenuation (dB/(cm MHz)).
%     cpus    Worker threads (default 1).
%     window  [t_start nt]: S starts at t_start (us) and holds nt samples;
%             what falls outside is dropped without a report. Without it S
%             starts at a bound of the first sample any scatterer can
%             return and ends with the last.
%
%   Outputs
%     S       nt x 1 signal, or nt x Ne with rx.each: all columns on one
%             time axis. No scatterers and no window: 0 rows.
%     t0      Time of the first row of S (us).
%
%   The scatterers are summed in fixed blocks, added in block order: S is
%   the same, bit for bit, for every number of threads. A lossy medium's
%   responses are cut to the geometric windows. Ctrl-C ends the call with
%   "CTRL-C pressed!".
%
%   Example
%     E = vesk_layout_linear(16, 0.3);
%     tx = vesk_aperture('set_plate', [0.05 0.05], [0.25 5], E, 'x', 20, ...
%                        'off', [0 0], 'off', [], 0);
%     rx = tx; rx.each = true;
%     v = sin(2*pi*5*(0:39)*0.01);                 % 2 cycles at 5 MHz
%     Rs = [0 0 20; 1 0 25];
%     [S, t0] = vesk_echo(Rs, 1, tx, rx, v, 0.01, [1000 1500 0], 2);
%     size(S)                                      % samples x 16 elements
%
%   See also vesk_aperture, vesk_pressure, vesk_layout_linear, vesk_set_plate.
