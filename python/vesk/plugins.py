"""The plug-ins that the Python front end knows: one line each.

Each line gives the plug-in's name, its arguments in call order with the
Python names of the thin function vesk.NAME (``name=default`` marks an
optional argument; a default of None means "not passed", so the plug-in sees
the shorter argument list) and, for the plug-ins that write into an argument
of the caller, the name of that argument. A plug-in joins the front end with
its line here; its help text comes from plugins/NAME.m at build time.
"""

# Names shared by the array plug-ins (element centres, sampling, delays,
# material, focusing, steering, apodization).
_ARRAY = ("centres, sampling, delay, material, focus_method, focus, steer_method, angles, "
          "apod_method, apod_weights, apod_param")

PLUGINS = (
    # name                 arguments                                                        in place
    ("vesk_plate",         "points, size, sampling, delay, material, level='stop'"),
    ("vesk_plate_mt",      "points, size, sampling, delay, material, cpus, level='stop'"),
    ("vesk_disc",          "points, radius, sampling, delay, material, level='stop'"),
    ("vesk_disc_mt",       "points, radius, sampling, delay, material, cpus, level='stop'"),
    ("vesk_strip",         "points, length, sampling, delay, material, level='stop'"),
    ("vesk_strip_mt",      "points, length, sampling, delay, material, cpus, level='stop'"),
    ("vesk_plate_foc",     "points, size, sampling, delay, material, focus_method, focus, level='stop'"),
    ("vesk_plate_foc_mt",  "points, size, sampling, delay, material, focus_method, focus, cpus, level='stop'"),
    ("vesk_disc_foc",      "points, radius, sampling, delay, material, focus_method, focus, level='stop'"),
    ("vesk_disc_foc_mt",   "points, radius, sampling, delay, material, focus_method, focus, cpus, level='stop'"),
    ("vesk_bowl_in",       "points, geometry, sampling, delay, material, level='stop'"),
    ("vesk_bowl_in_mt",    "points, geometry, sampling, delay, material, cpus, level='stop'"),
    ("vesk_bowl_out",      "points, geometry, sampling, delay, material, level='stop'"),
    ("vesk_bowl_out_mt",   "points, geometry, sampling, delay, material, cpus, level='stop'"),
    ("vesk_tube_in",       "points, geometry, sampling, delay, material, level='stop'"),
    ("vesk_tube_in_mt",    "points, geometry, sampling, delay, material, cpus, level='stop'"),
    ("vesk_tube_out",      "points, geometry, sampling, delay, material, level='stop'"),
    ("vesk_tube_out_mt",   "points, geometry, sampling, delay, material, cpus, level='stop'"),
    ("vesk_set_plate",     "points, size, " + _ARRAY + ", level='stop'"),
    ("vesk_set_plate_mt",  "points, size, " + _ARRAY + ", cpus, level='stop'"),
    ("vesk_set_disc",      "points, radius, " + _ARRAY + ", level='stop'"),
    ("vesk_set_disc_mt",   "points, radius, " + _ARRAY + ", cpus, level='stop'"),
    ("vesk_set_rings",     "points, radii, sampling, delay, material, focus_method, focus, apod_method, "
                           "apod_weights, apod_param, level='stop'"),
    ("vesk_set_rings_mt",  "points, radii, sampling, delay, material, focus_method, focus, apod_method, "
                           "apod_weights, apod_param, cpus, level='stop'"),
    ("vesk_set_tube_in",   "points, geometry, " + _ARRAY + ", level='stop'"),
    ("vesk_set_tube_in_mt", "points, geometry, " + _ARRAY + ", cpus, level='stop'"),
    ("vesk_set_tube_out",  "points, geometry, " + _ARRAY + ", level='stop'"),
    ("vesk_set_tube_out_mt", "points, geometry, " + _ARRAY + ", cpus, level='stop'"),
    ("vesk_taper",         "method, n, param"),
    ("vesk_loss",          "points, sampling, delay, material"),
    ("vesk_aperture",      "kind, step, arg1=None, arg2=None, arg3=None, arg4=None, arg5=None, arg6=None, "
                           "arg7=None, arg8=None, arg9=None"),
    ("vesk_layout_linear", "n, pitch"),
    ("vesk_layout_matrix", "nx, ny, px, py"),
    ("vesk_pressure",      "points, aperture, v, dt, material, cpus=None, window=None"),
    ("vesk_echo",          "scatterers, amp, tx, rx, v, dt, material, cpus=None, window=None"),
    ("vesk_cw",            "points, aperture, f0, material, cpus=None"),
    ("plate_exact",        "points, size, sampling, delay, material"),
    ("disc_exact",         "points, radius, sampling, delay, material"),
    ("disc_exact_avg",     "points, radius, sampling, delay, material, steps"),
    ("beamsum",            "points, sampling, delay, cp, level='stop'"),
    ("beamsum_set",        "points, centres, sampling, delay, cp, focus_method, focus, steer_method, angles, "
                           "apod_method, apod_weights, apod_param, level='stop'"),
    ("synthfocus",         "ascans, positions, delay, dt, cp, image_points, aperture"),
    ("synthfocus_mt",      "ascans, positions, delay, dt, cp, image_points, aperture, cpus"),
    ("vesk_tfm",           "data, tx_elements, rx_elements, dt, t0, cp, image_points, options=None"),
    ("vesk_das_pw",        "data, elements, angles, dt, t0, cp, image_points, options=None"),
    ("colfilt_mt",         "data, filters, cpus, target=None, mode=None",                    "target"),
    ("specfilt_mt",        "data, filters, cpus, target_or_wisdom=None, text=None, mode=None", "target_or_wisdom"),
    ("specfilt_sum_mt",    "data, filters, cpus, target_or_wisdom=None, wisdom=None",        "target_or_wisdom"),
    ("blockput_mt",        "target, rows, columns, block, cpus",                             "target"),
)
