"""A pulse-echo image of a phantom: five point targets and an anechoic cyst in
speckle (a few thousand scatterers) under a 32-element 5 MHz linear array.
Full-matrix capture simulated with vesk.echo (one element transmits, every
element receives: each=True), imaged with the total focusing method
(vesk.tfm) and shown as the envelope in dB.

    python3 examples/python/phantom_image.py [PNG_FILE] [SCATTERERS]
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import vesk  # noqa: E402


def phantom(count, rng):
    """(scatterers, 3) positions (mm) and their amplitudes: speckle with a
    cyst of radius 3 mm at (0, 20) left empty, and five bright points."""
    xyz = np.column_stack([rng.uniform(-7, 7, count), rng.uniform(-0.5, 0.5, count), rng.uniform(9, 31, count)])
    outside = np.hypot(xyz[:, 0], xyz[:, 2] - 20) > 3.0
    speckle, amplitudes = xyz[outside], rng.standard_normal(outside.sum())
    points = np.array([[-4, 0, 12], [0, 0, 12], [4, 0, 12], [-3, 0, 27], [3, 0, 27]], dtype=float)
    return np.vstack([speckle, points]), np.concatenate([amplitudes, np.full(len(points), 25.0)]), points


def main():
    png = sys.argv[1] if len(sys.argv) > 1 else "phantom_image.png"
    if not png.lower().endswith(".png"):
        png += ".png"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    cp, dt, f0 = 1500.0, 0.02, 5.0
    scatterers, amplitudes, points = phantom(count, np.random.default_rng(7))

    # The array: 32 elements of 0.25 x 4 mm, pitch 0.3 mm; the drive a Hann-windowed 2-cycle 5 MHz burst.
    centres = vesk.layout.linear(32, 0.3)
    receive = vesk.ArrayOfPlates(0.25, 4, centres)
    t = np.arange(0, 2 / f0, dt)
    pulse = np.sin(2 * np.pi * f0 * t) * np.hanning(len(t))

    # Full-matrix capture (transmits, receivers, samples): one element fires, every element
    # receives; a fixed window puts every transmit on the same time axis.
    window = (9.0, 3200)
    data = np.stack([vesk.echo(scatterers, amplitudes, vesk.ArrayOfPlates(0.25, 4, centres[k:k + 1]), receive,
                               pulse, dt=dt, cp=cp, each=True, window=window).data
                     for k in range(len(centres))])

    # The echo's envelope peaks half the burst's length after its two-way time: t0 takes it back.
    x = np.arange(-7, 7.01, 0.1)
    z = np.arange(9, 31.01, 0.05)
    image = vesk.tfm(data, centres, centres, dt=dt, t0=window[0] - t[-1] / 2, cp=cp, x=x, z=z, fnumber=1.0,
                     window="hann", envelope=True)
    level = 20 * np.log10(image / image.max() + 1e-12)

    fig, ax = plt.subplots(figsize=(5.5, 7))
    shown = ax.imshow(level, extent=[x[0], x[-1], z[-1], z[0]], vmin=-50, vmax=0, cmap="gray", aspect="equal")
    ax.add_patch(plt.Circle((0, 20), 3.0, fill=False, color="tab:red", linestyle=":", linewidth=0.8))
    ax.plot(points[:, 0], points[:, 2], "r+", markersize=5, markeredgewidth=0.6)
    ax.set_xlabel("x (mm)")
    ax.set_ylabel("z (mm)")
    ax.set_title(f"TFM of a cyst phantom, {len(scatterers)} scatterers, 32 elements")
    fig.colorbar(shown, label="dB")
    fig.savefig(png, dpi=100)
    print(f"wrote {png}")


if __name__ == "__main__":
    main()
