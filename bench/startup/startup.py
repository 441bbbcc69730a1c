#!/usr/bin/env python3
"""First frame and resident memory of the program against a bare Qt Quick window.

After one uncounted round, starts each program RUNS times in turn (same run,
same display), measures the time from launch until its first frame is logged
(KIVELLE_DEBUG_FRAMES) and its resident memory a moment later, and prints the
medians and the ratios. Both run on CPUs 0 and 1 (taskset -c 0,1) with Mesa's
software rasteriser on two threads (LP_NUM_THREADS=2, unless set otherwise).

Also prints the program's start-up timeline (KIVELLE_DEBUG_STARTUP: each step
from launch to the first frame and the covers decoded, medians in ms) and a
map of the resident memory of both by kind, from /proc/<pid>/smaps.

usage: startup.py BUILD_DIR [RUNS]   (needs a display: run under xvfb-run)
"""
import collections
import os
import statistics
import subprocess
import sys
import tempfile
import time

CPUS = "0,1"


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def kind(perms, path):
    """What a mapping of /proc/<pid>/smaps holds."""
    if path == "[heap]":
        return "heap (malloc)"
    if path == "[stack]" or path.startswith("[stack"):
        return "stacks"
    if not path or path.startswith("[anon"):
        return "anonymous, executable (JIT code)" if "x" in perms else "anonymous (JS heap, arenas, textures)"
    if path.startswith("/dev/") or path.startswith("/memfd:") or path.startswith("/SYSV"):
        return "shared memory and devices"
    if path.startswith("["):
        return "other"
    if ".so" in os.path.basename(path):
        return "files: libraries"
    if path.endswith((".ttf", ".otf", ".ttc", ".pfb")):
        return "files: fonts"
    return "files: other"


def memory_map(pid):
    """Resident KiB by kind of mapping."""
    kinds = collections.Counter()
    current = "other"
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            first = line.split(maxsplit=1)[0]
            if "-" in first and not first.endswith(":"):
                parts = line.split(maxsplit=5)
                current = kind(parts[1], parts[5].strip() if len(parts) > 5 else "")
            elif first == "Rss:":
                kinds[current] += int(line.split()[1])
    return kinds


def read_timeline(path, launch_ns):
    """The steps of the start-up log, in ms since the launch."""
    steps = {}
    if os.path.exists(path):
        with open(path) as log:
            for line in log:
                parts = line.rsplit(maxsplit=2)
                if len(parts) == 3:
                    steps[parts[0]] = (int(parts[2]) - launch_ns) / 1e6
    return steps


def measure(program, settle=1.5, limit=30.0):
    with tempfile.TemporaryDirectory() as data:
        frames = os.path.join(data, "frames.log")
        steps = os.path.join(data, "startup.log")
        env = dict(os.environ, KIVELLE_DATA_DIR=os.path.join(data, "data"), KIVELLE_DEBUG_FRAMES=frames,
                   KIVELLE_DEBUG_STARTUP=steps)
        env.setdefault("LP_NUM_THREADS", "2")
        launch_ns = time.monotonic_ns()
        start = time.monotonic()
        proc = subprocess.Popen(["taskset", "-c", CPUS, program], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            while time.monotonic() - start < limit:
                if os.path.exists(frames) and os.path.getsize(frames) > 0:
                    break
                time.sleep(0.002)
            else:
                raise RuntimeError(f"{program}: no frame within {limit} s")
            first = time.monotonic() - start
            time.sleep(settle)
            rss = resident_kib(proc.pid)
            kinds = memory_map(proc.pid)
        finally:
            proc.terminate()
            proc.wait(10)
        return first, rss, kinds, read_timeline(steps, launch_ns)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    programs = {"bare": os.path.join(build, "bench/startup/bare_window"), "kivelle": os.path.join(build, "src/kivelle")}
    results = {name: [] for name in programs}
    # One round first that is not counted: both programs start from a warm
    # page cache and warm shader caches, as every counted round does.
    for program in programs.values():
        measure(program, settle=0.2)
    for _ in range(runs):
        for name, program in programs.items():
            results[name].append(measure(program))
    medians = {}
    for name, samples in results.items():
        first = statistics.median(s[0] for s in samples) * 1000
        rss = statistics.median(s[1] for s in samples) / 1024
        medians[name] = (first, rss)
        print(f"{name:8} first frame {first:7.1f} ms   resident {rss:6.1f} MiB   (median of {runs})")
    bare, kivelle = medians["bare"], medians["kivelle"]
    print(f"first frame ratio {kivelle[0] / bare[0]:.2f} (limit 1.30); "
          f"memory over bare {kivelle[1] - bare[1]:.1f} MiB (limit 40)")

    print("\nstart-up of the program, ms since launch (medians):")
    order = [step for step in results["kivelle"][0][3]]
    previous = 0.0
    for step in order:
        at = statistics.median(s[3][step] for s in results["kivelle"] if step in s[3])
        print(f"  {step:16} {at:7.1f}   (+{at - previous:6.1f})")
        previous = at

    print("\nresident memory by kind, MiB (medians):")
    kinds = sorted({k for samples in results.values() for s in samples for k in s[2]})
    print(f"  {'kind':40} {'bare':>7} {'kivelle':>8} {'over':>7}")
    for k in kinds:
        b = statistics.median(s[2].get(k, 0) for s in results["bare"]) / 1024
        p = statistics.median(s[2].get(k, 0) for s in results["kivelle"]) / 1024
        print(f"  {k:40} {b:7.1f} {p:8.1f} {p - b:+7.1f}")


if __name__ == "__main__":
    main()
