#!/usr/bin/env python3
"""First frame and resident memory of the program against a bare Qt Quick window.

After one uncounted round, starts each program RUNS times in turn (same run,
same display), measures the time from launch until its first frame is logged
(KIVELLE_DEBUG_FRAMES) and its resident memory a moment later, and prints the
medians and the ratios.

usage: startup.py BUILD_DIR [RUNS]   (needs a display: run under xvfb-run)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def measure(program, settle=1.5, limit=30.0):
    with tempfile.TemporaryDirectory() as data:
        frames = os.path.join(data, "frames.log")
        env = dict(os.environ, KIVELLE_DATA_DIR=os.path.join(data, "data"), KIVELLE_DEBUG_FRAMES=frames)
        start = time.monotonic()
        proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
        finally:
            proc.terminate()
            proc.wait(10)
        return first, rss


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


if __name__ == "__main__":
    main()
