"""Field map of a focused linear array over a 200 x 200 grid in the x-z
plane, computed on a local Dask cluster with vesk.dask.

The array is a vesk.ArrayOfPlates with 'x' focusing; vesk.dask.field
spreads the 40000 points of vesk.sir over the workers, in chunks; the SIRs
are convolved with a 3 MHz pulse and the map shows the peak of each.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/array_field_map.py [PNG_FILE [WORKERS]]
"""
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import vesk  # noqa: E402
import vesk.dask  # noqa: E402


def main():
    png = sys.argv[1] if len(sys.argv) > 1 else "array_field_map.png"
    if not png.lower().endswith(".png"):
        png += ".png"  # matplotlib takes the format from whatever follows the last dot
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else 4

    # The array: 16 elements of 0.5 x 6 mm at a pitch of 0.6 mm, focused at 25 mm.
    ne, pitch, width, height, focus = 16, 0.6, 0.5, 6.0, 25.0
    xe = (np.arange(ne) - (ne - 1) / 2) * pitch
    cp, v = 1500.0, 1.0
    tau = (np.hypot(focus, xe.max()) - np.hypot(focus, xe)) / cp * 1000  # focusing delays (us)

    # The grid: 200 x 200 points, x from -10 to 10 mm, z from 5 to 45 mm.
    x = np.linspace(-10, 10, 200)
    z = np.linspace(5, 45, 200)
    X, Z = np.meshgrid(x, z)
    points = np.column_stack([X.ravel(), np.zeros(X.size), Z.ravel()])

    # One window per point, wide enough for every element's response.
    dt = 0.02
    half_diagonal = np.hypot(width, height) / 2
    r = np.hypot(points[:, [0]] - xe, points[:, [2]])  # point x element centre distances
    first = ((r - half_diagonal) / cp * 1000 + tau).min(axis=1) - 0.2
    last = ((r + half_diagonal) / cp * 1000 + tau).max(axis=1) + 0.2
    nt = int(np.ceil((last - first).max() / dt))
    print(f"{len(points)} points, {ne} elements, nt = {nt}, dt = {dt} us")

    array = vesk.ArrayOfPlates(width, height, vesk.layout.linear(ne, pitch), focus=vesk.Focus("x", depth=focus))
    client = vesk.dask.local_client(n_workers=workers, threads_per_worker=1)
    start = time.time()
    # One thread per chunk: each worker process computes one chunk at a time.
    H = vesk.dask.field(vesk.sir, points, array, dt=dt, nt=nt, delay=first, v=v, cp=cp, level="warn", threads=1,
                        chunk=2000, client=client).T
    print(f"array SIRs in {time.time() - start:.1f} s on {workers} workers")

    # A 3 MHz pulse with a Gaussian envelope, as the drive; the map is the
    # peak of the received pressure-like signal of each point, in dB.
    f0 = 3.0
    tp = np.arange(-1.0, 1.0 + dt / 2, dt)
    pulse = np.sin(2 * np.pi * f0 * tp) * np.exp(-(tp / 0.35) ** 2)
    n = nt + len(tp) - 1
    size = 1 << (n - 1).bit_length()
    signal = np.fft.irfft(np.fft.rfft(H, size, axis=0) * np.fft.rfft(pulse, size)[:, None], size, axis=0)[:n]
    peak = np.abs(signal).max(axis=0).reshape(Z.shape)
    level = 20 * np.log10(peak / peak.max())

    fig, ax = plt.subplots(figsize=(6, 7))
    image = ax.imshow(level, extent=[x[0], x[-1], z[-1], z[0]], vmin=-40, vmax=0, cmap="viridis", aspect="equal")
    ax.plot(xe, np.zeros(ne) + z[0], "w|")
    ax.set_xlabel("x (mm)")
    ax.set_ylabel("z (mm)")
    ax.set_title(f"{ne}-element linear array focused at {focus:g} mm, 3 MHz")
    fig.colorbar(image, label="peak (dB)")
    fig.savefig(png, dpi=100)
    print(f"map saved to {png}")


if __name__ == "__main__":
    main()
