"""The spatial impulse response of a 10 x 10 mm piston at a few points on
and off its axis, lossless and in a lossy medium: a short table on the
console and a plot saved as PNG (the Python twin of examples/plate_demo.m).

    PYTHONPATH=build/python /usr/bin/python3 examples/python/plate_demo.py [PNG_FILE]

The values of H are v times the SIR, in (m/s)^2.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import vesk  # noqa: E402


def png_name(name):
    """The PNG file to write: ".png" is added to a name without it, since
    matplotlib takes the format from whatever follows the last dot."""
    return name if name.lower().endswith(".png") else name + ".png"


def main():
    png = png_name(sys.argv[1] if len(sys.argv) > 1 else "plate_demo_python.png")

    a, b = 10.0, 10.0            # piston sides (mm)
    dx, dy = 0.05, 0.05          # element sides (mm)
    dt, nt = 0.025, 600          # time step (us) and samples
    v, cp = 1.0, 1500.0          # normal velocity and sound speed (m/s)
    alpha = 0.5                  # attenuation of the lossy medium (dB/(cm MHz))
    points = np.array([[0, 0, 50], [2.5, 0, 50], [5, 0, 50], [7.5, 0, 50], [5, 5, 50]], dtype=float)
    delay = 32.0                 # start of every window (us)

    H, err = vesk.vesk_plate(points, [a, b], [dx, dy, dt, nt], delay, [v, cp, 0], "warn", nargout=2)
    HL = vesk.vesk_plate(points, [a, b], [dx, dy, dt, nt], delay, [v, cp, alpha], "warn")
    t = delay + np.arange(nt) * dt

    print(f"SIR of a {a:g} x {b:g} mm piston (dx = dy = {dx:g} mm, dt = {dt:g} us), cp = {cp:g} m/s")
    print(f"{'point (mm)':>18}  {'peak ((m/s)^2)':>14}  {'arrival (smp)':>14}  {'duration (us)':>13}  {'lossy peak':>14}")
    for i, (x, y, z) in enumerate(points):
        nz = np.flatnonzero(H[:, i] > 0)
        print(f"({x:4.1f},{y:4.1f},{z:5.1f})  {H[:, i].max():14.5g}  {nz[0]:14d}  {(nz[-1] - nz[0] + 1) * dt:13.3f}"
              f"  {HL[:, i].max():14.5g}")
    print(f"error status: {int(err[0, 0])}")

    fig, ax = plt.subplots(figsize=(8, 5))
    for i, label in ((0, "on axis"), (2, "x = 5 mm (edge)"), (3, "x = 7.5 mm (outside)")):
        ax.plot(t, H[:, i], label=label)
    ax.plot(t, HL[:, 0], "k", label="on axis, 0.5 dB/(cm MHz)")
    ax.set_xlim(33, 36)
    ax.set_xlabel("t (us)")
    ax.set_ylabel("v h ((m/s)$^2$), v = 1 m/s")
    ax.set_title("Rectangular piston 10 x 10 mm, points at z = 50 mm")
    ax.legend()
    fig.savefig(png, dpi=100)
    print(f"plot saved to {png}")


if __name__ == "__main__":
    main()
