"""vesk.dask.field on a local cluster of two worker processes: the same
result as one call, bit for bit, with statuses, warnings and errors as one
call gives them."""
import os
import warnings

import numpy as np
import pytest

import vesk
from conftest import PISTON, need, piston_points

distributed = pytest.importorskip("distributed")
import vesk.dask  # noqa: E402

ARGS = (PISTON["size"], PISTON["sampling"], PISTON["delay"], PISTON["material"])
SHORT = (PISTON["size"], [0.05, 0.05, 0.025, 40], PISTON["delay"] + 1.0, PISTON["material"])


@pytest.fixture(scope="module")
def client():
    need("vesk_plate")
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True, dashboard_address=":0")
    c = distributed.Client(cluster)
    yield c
    c.close()
    cluster.close()


def shared_blocks():
    prefix = vesk.dask.block_prefix()
    return {f for f in os.listdir("/dev/shm") if f.startswith(prefix)} if os.path.isdir("/dev/shm") else set()


@pytest.fixture(autouse=True)
def no_shared_block_left():
    before = shared_blocks()
    yield
    assert shared_blocks() == before == set()


def test_chunks_come_back_through_shared_memory(client):
    # On this machine the workers hand their results over in named blocks.
    points = piston_points(8)
    summary = client.submit(vesk.dask._chunk, vesk.plugin_file("vesk_plate"), "vesk_plate", [points, *ARGS], 1,
                            (vesk.dask._machine(), vesk.dask.block_prefix()), pure=False).result()
    assert summary[0] and summary[2][0] == "shared" and summary[2][1].startswith(vesk.dask.block_prefix())
    rows = vesk.dask._take(summary[2], lambda H: np.testing.assert_array_equal(H, vesk.vesk_plate(points, *ARGS)))
    assert rows == 600 and summary[2][1] not in shared_blocks()


@pytest.mark.parametrize("name, extra, chunk", [
    ("vesk_plate", (), 7),
    ("vesk_plate", (), 1000),  # one chunk
    ("vesk_plate", ("warn",), 1),
    ("vesk_plate_mt", (2,), 9),
    ("vesk_disc", (), 8),
])
def test_field_equals_one_call(client, name, extra, chunk):
    need(name)
    points = piston_points(50)
    geometry = 5.0 if "disc" in name else ARGS[0]
    expected = vesk.call(name, points, geometry, *ARGS[1:], *extra)
    H = vesk.dask.field(name, points, geometry, *ARGS[1:], *extra, chunk=chunk, client=client)
    assert H.flags.f_contiguous and np.array_equal(H, expected)


def test_per_point_delays_travel_with_their_points(client):
    points = piston_points(30)
    delays = np.linspace(31.0, 33.0, 30).reshape(1, 30)  # any shape with No elements
    expected = vesk.vesk_plate(points, ARGS[0], ARGS[1], delays, ARGS[3], "ignore")
    H = vesk.dask.field("vesk_plate", points, ARGS[0], ARGS[1], delays, ARGS[3], "ignore", chunk=4, client=client)
    assert np.array_equal(H, expected)


def test_statuses_and_warnings_as_one_call(client):
    points = piston_points(20)
    with pytest.warns(vesk.VeskWarning) as one:
        H1, err1 = vesk.vesk_plate(points, *SHORT, level="warn", nargout=2)
    with pytest.warns(vesk.VeskWarning) as spread:
        H, err = vesk.dask.field("vesk_plate", points, *SHORT, "warn", chunk=3, client=client, nargout=2)
    assert len(spread) == 1 and str(spread[0].message) == str(one[0].message)
    assert np.array_equal(H, H1) and err[0, 0] == err1[0, 0] == -2
    # Points that all fit in their window give 0 whatever the level.
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        _, err = vesk.dask.field("vesk_plate", points, *ARGS, "ignore", chunk=3, client=client, nargout=2)
    assert err[0, 0] == 0
    _, err = vesk.dask.field("vesk_plate", points, *SHORT, "ignore", chunk=3, client=client, nargout=2)
    assert err[0, 0] == -3


def test_errors_come_back_as_from_one_call(client):
    points = piston_points(20)
    with pytest.raises(vesk.VeskError) as e:
        vesk.dask.field("vesk_plate", points, [10], *ARGS[1:], chunk=5, client=client)
    assert e.value.args == ("Argument 2 must be a vector of length 2!",)
    with pytest.raises(vesk.VeskError) as e:
        vesk.dask.field("vesk_plate", points, *SHORT, chunk=5, client=client)
    assert e.value.args[0].startswith("SIR out of bounds (offset = ")
    assert e.value.console.startswith(e.value.args[0])
    assert e.value.identifier == "vesk:vesk_plate:outOfBounds"
    # Only the last chunk fails: the first report is its, as in one call.
    far = np.vstack([piston_points(12), [[0, 0, 80]]])
    with pytest.raises(vesk.VeskError) as one:
        vesk.vesk_plate(far, *ARGS)
    with pytest.raises(vesk.VeskError) as e:
        vesk.dask.field("vesk_plate", far, *ARGS, chunk=4, client=client)
    assert e.value.args == one.value.args and e.value.console == one.value.console
    assert e.value.identifier == one.value.identifier == "vesk:vesk_plate:outOfBounds"


def test_interrupted_field_cancels_and_the_cluster_goes_on(client):
    import signal
    import threading
    import time

    points = np.column_stack([np.linspace(-7, 7, 4000), np.zeros(4000), np.full(4000, 50.0)])
    fine = ([10, 10], [0.01, 0.01, 0.025, 600], 32, [1, 1500, 0])  # seconds of work
    timer = threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            vesk.dask.field("vesk_plate", points, *fine, chunk=100, client=client)
    finally:
        timer.join()
    small = piston_points(10)
    assert np.array_equal(vesk.dask.field("vesk_plate", small, *ARGS, chunk=3, client=client),
                          vesk.vesk_plate(small, *ARGS))
    while client.processing() and any(client.processing().values()):  # cancelled chunks still ending
        time.sleep(0.05)
    # The scheduler forgets a cancelled chunk while its worker thread still runs it (and then writes
    # its block): wait until no worker executes one, on a loaded machine too.
    deadline = time.monotonic() + 120
    while any(client.run(lambda dask_worker: dask_worker.executing_count).values()) and time.monotonic() < deadline:
        time.sleep(0.05)
    vesk.dask._sweep_blocks()


def test_lazy_field_is_a_dask_array(client):
    points = piston_points(25)
    lazy = vesk.dask.field("vesk_plate", points, *ARGS, chunk=10, client=client, compute=False)
    assert lazy.shape[1] == 25
    assert np.array_equal(lazy.compute(), vesk.vesk_plate(points, *ARGS))


def test_field_takes_the_function_itself(client):
    points = piston_points(23)
    plate = vesk.Plate(10, 10)
    one = vesk.sir(points, plate, dt=0.025, nt=600, delay=np.linspace(31, 33, 23))
    split = vesk.dask.field(vesk.sir, points, plate, dt=0.025, nt=600, delay=np.linspace(31, 33, 23), chunk=5,
                            client=client)
    assert split.shape == (23, 600) and np.array_equal(split, one)
    lazy = vesk.dask.field(vesk.sir, points, plate, dt=0.025, nt=600, delay=32, chunk=7, client=client,
                           compute=False)
    assert np.array_equal(lazy.compute(), vesk.sir(points, plate, dt=0.025, nt=600, delay=32))
    # Results of their own (automatic windows of different lengths per chunk): padded as one call pads them.
    pulse = np.sin(2 * np.pi * 5 * np.arange(40) * 0.01)
    disc = vesk.Disc(3, step=(0.1, 0.1))
    far = np.vstack([points[:3], [[0, 0, 5], [9, 0, 5]]])
    whole = vesk.pressure(far, disc, pulse, dt=0.01)
    parts = vesk.dask.field(vesk.pressure, far, disc, pulse, dt=0.01, chunk=2, client=client)
    assert np.array_equal(parts.data, whole.data) and np.array_equal(parts.t0, whole.t0)
    assert parts.status == whole.status == 0


def test_field_function_form_raises_the_call_error(client):
    with pytest.raises(vesk.ParameterError, match="^threads must be at least 1, got 0$") as e:
        vesk.dask.field(vesk.sir, piston_points(4), vesk.Plate(10, 10), dt=0.025, nt=600, delay=32, threads=0,
                        chunk=2, client=client)
    assert e.value.plugin_message.endswith("(min number of CPUs)!")
    with pytest.raises(TypeError, match="plug-in form takes no keyword"):
        vesk.dask.field("vesk_plate", piston_points(4), *ARGS, dt=1, client=client)


def test_echo_sums_chunks_of_scatterers_on_one_axis(client):
    need("vesk_echo")
    pulse = np.sin(2 * np.pi * 5 * np.arange(40) * 0.01)
    array = vesk.ArrayOfPlates(0.25, 3, vesk.layout.linear(6, 0.3), focus=vesk.Focus("x", depth=15), step=(0.1, 0.1))
    rng = np.random.default_rng(4)
    # Chunks far apart in depth: their own windows start at different samples.
    scatterers = np.column_stack([rng.uniform(-3, 3, 40), np.zeros(40), np.r_[rng.uniform(8, 10, 20),
                                                                              rng.uniform(20, 24, 20)]])
    amplitudes = rng.uniform(0.5, 1.5, 40)
    for kwargs in ({"each": True}, {"each": False, "window": (8.0, 3000)}):
        one = vesk.echo(scatterers, amplitudes, array, array, pulse, dt=0.01, **kwargs)
        split = vesk.dask.echo(scatterers, amplitudes, array, array, pulse, dt=0.01, chunk=7, client=client, **kwargs)
        assert isinstance(split, vesk.EchoResult) and split.t0 == one.t0 and split.data.shape == one.data.shape
        assert np.max(np.abs(split.data - one.data)) <= 1e-12 * np.max(np.abs(one.data))
    # One amplitude for all; a single chunk is the call itself.
    one = vesk.echo(scatterers, 2.0, array, array, pulse, dt=0.01)
    assert np.array_equal(vesk.dask.echo(scatterers, 2.0, array, array, pulse, dt=0.01, client=client).data, one.data)
    with pytest.raises(vesk.ParameterError, match=r"^rho: rho0 must be positive"):
        vesk.dask.echo(scatterers, 1.0, array, array, pulse, dt=0.01, rho=0, chunk=10, client=client)
