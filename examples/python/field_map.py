"""Pressure field of a 64-element 5 MHz linear array focused at 30 mm: the
peak pressure over an x-z grid in dB, from vesk.pressure.

    python3 examples/python/field_map.py [PNG_FILE [GRID]]

GRID is the number of points along x and along z (default 121).
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import vesk  # noqa: E402


def main():
    png = sys.argv[1] if len(sys.argv) > 1 else "field_map.png"
    if not png.lower().endswith(".png"):
        png += ".png"
    grid = int(sys.argv[2]) if len(sys.argv) > 2 else 121

    array = vesk.ArrayOfPlates(0.25, 5.0, vesk.layout.linear(64, 0.3), focus=vesk.Focus("x", depth=30.0),
                               step=(0.05, 0.25))
    dt, f0 = 0.01, 5.0
    t = np.arange(0, 2 / f0, dt)
    v = np.sin(2 * np.pi * f0 * t) * np.hanning(len(t))  # 2 cycles at 5 MHz (m/s)

    x = np.linspace(-10, 10, grid)
    z = np.linspace(5, 50, grid)
    X, Z = np.meshgrid(x, z)
    points = np.column_stack([X.ravel(), np.zeros(X.size), Z.ravel()])
    p = vesk.pressure(points, array, v, dt=dt)  # every core; one window per point
    peak = np.abs(p.data).max(axis=1).reshape(X.shape)
    level = 20 * np.log10(peak / peak.max())
    print(f"{len(points)} points, {p.data.shape[1]} samples, peak {peak.max() / 1e3:.1f} kPa")

    fig, ax = plt.subplots(figsize=(6, 7))
    image = ax.imshow(level, extent=[x[0], x[-1], z[-1], z[0]], vmin=-40, vmax=0, cmap="viridis", aspect="equal")
    ax.set_xlabel("x (mm)")
    ax.set_ylabel("z (mm)")
    ax.set_title("64 elements, 5 MHz, focused at 30 mm: peak pressure")
    fig.colorbar(image, label="dB")
    fig.savefig(png, dpi=100)
    print(f"wrote {png}")


if __name__ == "__main__":
    main()
