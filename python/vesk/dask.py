"""Field maps and pulse-echo signals on a Dask cluster: the observation
points (or the scatterers) split into chunks, each chunk computed on a
worker.

    import vesk, vesk.dask
    if __name__ == "__main__":  # worker processes import the main script again
        h = vesk.dask.field(vesk.sir, points, vesk.Plate(10, 10), dt=0.025, nt=600, delay=32)
        H = vesk.dask.field("vesk_plate", points, [10, 10], s, 30, m, "warn")

field() suits every plug-in whose first argument is the No x 3 observation
points and whose output has one column per point (the SIR, closed-form,
attenuation-response and delay-and-sum plug-ins). An argument named delay
that holds one value per point is split with the points. echo() splits
the scatterers of vesk.echo and sums the chunks' signals on one time axis.
"""

import atexit
import os
import socket
import threading
import uuid

import numpy as np

import vesk

__all__ = ["field", "echo", "local_client"]

_local = None
_local_lock = threading.Lock()


def local_client(n_workers=None, threads_per_worker=None):
    """The local cluster that field() uses when given no client: started at
    the first use (worker processes, since one process runs one plug-in
    call at a time), kept for later calls and closed at exit."""
    global _local
    from distributed import Client, LocalCluster

    with _local_lock:
        if _local is None:
            cluster = LocalCluster(n_workers=n_workers, threads_per_worker=threads_per_worker,
                                   processes=True, dashboard_address=":0")
            _local = Client(cluster)
            atexit.register(_close_local)
        return _local


def _close_local():
    global _local
    if _local is not None:
        cluster = _local.cluster
        _local.close()
        cluster.close()
        _local = None


def _machine():
    """Who shares this machine's memory: host name and boot."""
    try:
        with open("/proc/sys/kernel/random/boot_id") as f:
            boot = f.read().strip()
    except OSError:
        boot = ""
    return socket.gethostname(), boot


def _chunk(file, name, args, nargout, handover=None):
    """On a worker: one call, summed up for the client as
    (ok, message, H, status, report count, first report lines, other console,
    identifier).
    A failed call comes back as a value and is raised by the client, as the
    one call would raise it. On the client's own machine (handover: the
    client's machine and the prefix of its block names) H travels in a block
    of shared memory (its name, shape), since sending the doubles through
    the scheduler's connection costs more than computing them."""
    ok, message, outputs, console, _, identifier = vesk._run(file, name, args, nargout)
    if not ok:
        return False, message, None, 0.0, 0, [], console, identifier
    reports, other = vesk._split_console(console)
    status = float(outputs[1][0, 0]) if len(outputs) > 1 else 0.0
    H = outputs[0]
    if handover is not None and handover[0] == _machine() and H.nbytes > 0:
        H = _to_shared(H, handover[1])
    return True, "", H, status, len(reports), reports[:5], other, ""


def _to_shared(H, prefix):
    from multiprocessing import resource_tracker, shared_memory

    # Named after the client, so that a block left behind by a killed client is seen to be its.
    block = shared_memory.SharedMemory(name=prefix + uuid.uuid4().hex[:16], create=True, size=H.nbytes)
    np.ndarray(H.shape, dtype=H.dtype, buffer=block.buf, order="F")[...] = H
    # The client reads and removes the block; this process must not.
    resource_tracker.unregister(block._name, "shared_memory")
    block.close()
    return ("shared", block.name, H.shape)


def block_prefix():
    """The start of the names of the shared blocks that come back to this process."""
    return f"vesk_{os.getpid()}_"


def _sweep_blocks():
    """Removes the blocks of chunks that ended after their field() was
    interrupted (nobody reads them); at exit."""
    prefix = block_prefix()
    try:
        names = os.listdir("/dev/shm")
    except OSError:
        return
    for n in names:
        if n.startswith(prefix):
            try:
                os.unlink(os.path.join("/dev/shm", n))
            except OSError:
                pass


atexit.register(_sweep_blocks)


def _take(part, place=None):
    """Hands the chunk's H to place(H) on the client (a shared block is
    read where it is, then removed); gives its number of rows."""
    if not isinstance(part, tuple):
        if place is not None:
            place(part)
        return part.shape[0]
    from multiprocessing import shared_memory

    _, name, shape = part
    block = shared_memory.SharedMemory(name=name)
    try:
        if place is not None:
            view = np.ndarray(shape, dtype=np.float64, buffer=block.buf, order="F")
            place(view)
            del view
        return shape[0]
    finally:
        block.close()
        block.unlink()


def _result(summary):
    """The chunk's H, or the call's exception (for compute=False)."""
    ok, message, part, _, _, _, console, identifier = summary
    if not ok:
        vesk._raise(message, console, identifier)
    return part


def _per_point(name):
    """0-based positions (after the points) of the arguments split with the points."""
    plugin = vesk._TABLE.get(name)
    if plugin is None:
        return set()
    return {k - 1 for k, (arg, _) in enumerate(plugin.params) if arg == "delay" and k > 0}


def _pieces(name, points, args, chunk):
    points = np.asarray(points, dtype=np.float64)
    if points.ndim == 1:
        points = points.reshape(1, -1)
    no = points.shape[0]
    split = _per_point(name)
    starts = list(range(0, no, chunk)) or [0]
    pieces = []
    for first in starts:
        last = min(first + chunk, no)
        chunk_args = [np.asfortranarray(points[first:last])]
        for k, a in enumerate(args):
            if k in split and not isinstance(a, str) and np.size(a) == no and no > 1:
                a = np.asfortranarray(np.ravel(np.asarray(a, dtype=np.float64), order="F")[first:last])
            chunk_args.append(a)
        pieces.append((first, last, chunk_args))
    return no, pieces


def _collect(client, futures, pieces, no):
    """The chunk summaries in chunk order, without their H, and last the
    assembled H (None when a chunk failed). Each chunk's columns are put in
    place as it arrives, while the others still compute; every shared block
    is removed, also on failure or interrupt."""
    from distributed import as_completed

    position = {f.key: k for k, f in enumerate(futures)}
    summaries = [None] * len(futures)
    H = None
    try:
        for future, summary in as_completed(futures, with_results=True):
            k = position[future.key]
            part = summary[2]
            summaries[k] = summary[:2] + (None,) + summary[3:]
            if not summary[0] or any(s is not None and not s[0] for s in summaries):
                H = None
                if part is not None:
                    _take(part)
                continue
            if H is None:
                H = np.empty((part[2][0] if isinstance(part, tuple) else part.shape[0], no), order="F")
            first, last, _ = pieces[k]

            def place(values, first=first, last=last):
                H[:, first:last] = values

            _take(part, place)
    except BaseException:
        client.cancel(futures)
        for k, future in enumerate(futures):  # blocks of chunks that ended but were not read
            if summaries[k] is None and future.status == "finished":
                try:
                    part = future.result()[2]
                    if part is not None:
                        _take(part)
                except Exception:
                    pass
        raise
    return summaries + [H]


def _call_chunk(function, points, args, kwargs):
    """On a worker: the function on one chunk of points."""
    return function(points, *args, **kwargs)


def _rows_of(result):
    return result.data if isinstance(result, vesk.Result) else np.asarray(result)


def _join(parts):
    """One result from the chunks' results, in the order of the points:
    rows of different lengths (automatic windows) padded with zeros, as one
    call pads its shorter columns."""
    rows = [_rows_of(p) for p in parts]
    width = max(r.shape[1] for r in rows) if rows and rows[0].ndim == 2 else None
    if width is None:
        data = np.concatenate(rows)
    else:
        data = np.zeros((sum(r.shape[0] for r in rows), width))
        first = 0
        for r in rows:
            data[first:first + r.shape[0], :r.shape[1]] = r
            first += r.shape[0]
    if not isinstance(parts[0], vesk.Result):
        return data
    status = next((p.status for p in parts if p.status != 0), 0)
    return vesk.Result(data, np.concatenate([p.t0 for p in parts]), parts[0].dt, status)


def _gather(client, futures):
    """The futures' results; on any failure (Ctrl-C too) the futures are
    cancelled first, so that no chunk goes on computing for nobody."""
    try:
        return client.gather(futures)
    except BaseException:
        client.cancel(futures)
        raise


def _field_of_function(function, points, args, kwargs, chunk, client, compute):
    points = vesk._convert.points("points", points)
    no = points.shape[0]
    per_point = {k for k, v in kwargs.items() if k == "delay" and np.size(v) == no and no > 1}
    starts = list(range(0, no, chunk)) or [0]
    if client is None:
        client = local_client()
    futures, sizes = [], []
    for first in starts:
        last = min(first + chunk, no)
        chunk_kwargs = {k: (np.ravel(v)[first:last] if k in per_point else v) for k, v in kwargs.items()}
        futures.append(client.submit(_call_chunk, function, points[first:last], args, chunk_kwargs, pure=False))
        sizes.append(last - first)
    if not compute:
        import dask.array as da
        from dask import delayed

        return da.concatenate([da.from_delayed(delayed(_rows_of)(f), shape=(m, np.nan), dtype=np.float64)
                               for f, m in zip(futures, sizes)], axis=0, allow_unknown_chunksizes=True)
    return _join(_gather(client, futures))


def field(name, points, *args, chunk=10000, client=None, compute=True, nargout=1, **kwargs):
    """A field on a Dask cluster: the points split into chunks of at most
    chunk points, each chunk computed on a worker.

    Parameters
    ----------
    name : callable or str
        A function of vesk's Python interface that takes the points first,
        e.g. vesk.sir or vesk.pressure (called as name(points, *args,
        **kwargs) on each chunk), or the name of a plug-in (the form below).
    points : array_like
        (points, 3) observation points (mm).
    args, kwargs :
        The function's other arguments; a delay with one value per point is
        split with the points.
    chunk : int
        Most points per chunk.
    client : distributed.Client, optional
        None starts (once) a local cluster of worker processes.
    compute : bool
        False gives a dask array (points, samples) instead.

    Returns
    -------
    numpy.ndarray or vesk.Result
        What one call gives, equal to it: (points, samples) rows, or for a
        vesk.Result its data, t0 and worst status over the chunks.

    Examples
    --------
    A local cluster starts worker processes that import the main script
    again, so a script keeps its work under the guard:

        import vesk, vesk.dask

        def main():
            h = vesk.dask.field(vesk.sir, points, vesk.Plate(10, 10), dt=0.025, nt=600, delay=32)

        if __name__ == "__main__":
            main()

    The plug-in form: vesk.dask.field("vesk_plate", points, *plug-in
    arguments, nargout=1) computes vesk.call(name, points, *args) with the
    points split into chunks, each chunk on a Dask worker.
    """
    if chunk < 1:
        raise ValueError("chunk must be at least 1")
    if callable(name):
        return _field_of_function(name, points, args, kwargs, int(chunk), client, compute)
    if kwargs:
        raise TypeError(f"the plug-in form takes no keyword arguments, got {', '.join(kwargs)}")
    return _field_of_plugin(name, points, args, chunk, client, compute, nargout)


def _field_of_plugin(name, points, args, chunk, client, compute, nargout):
    """Computes vesk.call(name, points, *args) with the points split into
    chunks of at most chunk points, each chunk on a Dask worker.

    Gives the nt x No result as a numpy array, equal to that of one call;
    with nargout=2 also the error status, the worst over the chunks (as one
    call would give it). Out-of-bounds lines of 'warn' make one VeskWarning;
    a plug-in error raises VeskError as the call would. client: a
    distributed.Client; None starts (once) a local cluster. With
    compute=False the result is a dask array (nt unknown until computed;
    statuses and warnings are not reported then).
    """
    file = vesk.plugin_file(name)
    no, pieces = _pieces(name, points, args, int(chunk))
    if client is None:
        client = local_client()
    handover = (_machine(), block_prefix()) if compute else None
    futures = [client.submit(_chunk, file, name, chunk_args, nargout, handover, pure=False)
               for _, _, chunk_args in pieces]
    if not compute:
        import dask.array as da
        from dask import delayed

        columns = [da.from_delayed(delayed(_result)(f), shape=(np.nan, last - first), dtype=np.float64)
                   for f, (first, last, _) in zip(futures, pieces)]
        return da.concatenate(columns, axis=1, allow_unknown_chunksizes=True)
    results = _collect(client, futures, pieces, no)
    H = results.pop()
    failed = next((r for r in results if not r[0]), None)
    if failed is not None:
        vesk._raise(failed[1], failed[6], failed[7])
    statuses, count, first_lines = [], 0, []
    for _, _, _, status, reports, lines, other, _ in results:  # in the order of the points
        statuses.append(status)
        count += reports
        first_lines += lines
        vesk._print(other)
    if count:
        vesk._warn(name, count, first_lines[:5], stacklevel=3)
    if nargout >= 2:
        status = next((s for s in statuses if s != 0), 0.0)
        return H, np.full((1, 1), status, order="F")
    return H


def _echo_chunk(scatterers, amplitudes, tx, rx, v, kwargs):
    """On a worker: vesk.echo of one chunk of scatterers."""
    return vesk.echo(scatterers, amplitudes, tx, rx, v, **kwargs)


def echo(scatterers, amplitudes, tx, rx, v, *, chunk=2000, client=None, **kwargs):
    """vesk.echo on a Dask cluster: the scatterers split into chunks of at
    most chunk scatterers, each chunk's signal computed on a worker, the
    signals summed on one time axis.

    Parameters
    ----------
    scatterers, amplitudes, tx, rx, v :
        As for vesk.echo; amplitudes with one value per scatterer are split
        with the scatterers.
    chunk : int
        Most scatterers per chunk.
    client : distributed.Client, optional
        None starts (once) a local cluster of worker processes.
    kwargs :
        vesk.echo's keywords (dt, rho, cp, alpha, each, window, threads).

    Returns
    -------
    vesk.EchoResult
        What one call gives, equal to it up to the order of the sums: each
        chunk's signal starts where its own scatterers can first return (or
        at the window's start) and is added at its place on the axis of the
        whole, which spans every chunk's.

    Examples
    --------
    A local cluster starts worker processes that import the main script
    again, so a script keeps its work under the guard:

        import vesk, vesk.dask

        def main():
            r = vesk.dask.echo(scatterers, 1.0, array, array, pulse, dt=0.01, each=True, chunk=5000)

        if __name__ == "__main__":
            main()
    """
    if chunk < 1:
        raise ValueError("chunk must be at least 1")
    chunk = int(chunk)
    S = vesk._convert.points("scatterers", scatterers)
    ns = S.shape[0]
    amp = vesk._convert.per_point("amplitudes", amplitudes, ns)
    split = np.ndim(amp) == 1 and ns > 1
    if client is None:
        client = local_client()
    futures = []
    for first in list(range(0, ns, chunk)) or [0]:
        last = min(first + chunk, ns)
        futures.append(client.submit(_echo_chunk, S[first:last], amp[first:last] if split else amp, tx, rx, v,
                                     kwargs, pure=False))
    return _sum_on_one_axis(_gather(client, futures))


def _sum_on_one_axis(parts):
    """The chunks' signals added where they fall on the axis of the whole.
    Every chunk's t0 lies on the grid of dt from the same origin (0, or the
    window's start), so each is placed by a whole number of samples."""
    dt = parts[0].dt
    full = [p for p in parts if p.data.shape[1] > 0]
    if not full:
        return parts[0]
    t0 = min(p.t0 for p in full)
    offsets = [int(round((p.t0 - t0) / dt)) for p in full]
    nt = max(k + p.data.shape[1] for k, p in zip(offsets, full))
    data = np.zeros((full[0].data.shape[0], nt))
    for k, p in zip(offsets, full):
        data[:, k:k + p.data.shape[1]] += p.data
    return vesk.EchoResult(data, t0, dt)
