"""A SAFT image of five point scatterers: A-scans of a 5 MHz element moved
along x (simulated from the two-way travel times), focused with vesk.saft,
shown as the envelope in dB.

    python3 examples/python/saft_image.py [PNG_FILE]
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import vesk  # noqa: E402


def envelope(signals):
    """|analytic signal| along the last axis."""
    n = signals.shape[-1]
    spectrum = np.fft.fft(signals, axis=-1)
    gain = np.zeros(n)
    gain[0] = 1
    gain[1:(n + 1) // 2] = 2
    if n % 2 == 0:
        gain[n // 2] = 1
    return np.abs(np.fft.ifft(spectrum * gain, axis=-1))


def main():
    png = sys.argv[1] if len(sys.argv) > 1 else "saft_image.png"
    if not png.lower().endswith(".png"):
        png += ".png"
    cp, dt, f0 = 1500.0, 0.02, 5.0
    positions = vesk.layout.linear(81, 0.25)  # the element's positions along x (mm)
    scatterers = np.array([[-6, 0, 15], [0, 0, 20], [4, 0, 25], [-2, 0, 30], [7, 0, 35]], dtype=float)

    # A-scans (scans, samples): a Gaussian 5 MHz echo at each scatterer's two-way time.
    t = np.arange(0, 60, dt)
    ascans = np.zeros((len(positions), len(t)))
    for s in scatterers:
        r = np.linalg.norm(positions - s, axis=1)
        tau = 2 * r / cp * 1000  # us
        u = t[None, :] - tau[:, None]
        ascans += np.cos(2 * np.pi * f0 * u) * np.exp(-(u / 0.15) ** 2) / r[:, None]

    x = np.linspace(-10, 10, 201)
    z = np.linspace(10, 40, 301)
    X, Z = np.meshgrid(x, z)
    pixels = np.column_stack([X.ravel(), np.zeros(X.size), Z.ravel()])
    image = vesk.saft(ascans, positions, pixels, dt=dt, width=10.0, cp=cp).reshape(X.shape)
    env = envelope(image.T).T  # along z
    level = 20 * np.log10(env / env.max() + 1e-12)

    fig, ax = plt.subplots(figsize=(6, 7))
    shown = ax.imshow(level, extent=[x[0], x[-1], z[-1], z[0]], vmin=-40, vmax=0, cmap="gray", aspect="equal")
    ax.plot(scatterers[:, 0], scatterers[:, 2], "r+", markersize=6)
    ax.set_xlabel("x (mm)")
    ax.set_ylabel("z (mm)")
    ax.set_title("SAFT image, 81 positions, aperture 10 mm")
    fig.colorbar(shown, label="dB")
    fig.savefig(png, dpi=100)
    print(f"wrote {png}")


if __name__ == "__main__":
    main()
