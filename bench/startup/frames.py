#!/usr/bin/env python3
"""Frame times and CPU time per frame of the program while a scripted user works.

Runs the program on a data directory (the large generated one by default),
lets it settle, then drives one scenario with xdotool and reads the frame log
(KIVELLE_DEBUG_FRAMES): every frame drawn while the scenario ran counts. Prints
the frame count, the median, the 95th percentile and the longest frame, and the
CPU time of all the program's threads (utime + stime from /proc/<pid>/stat)
over the scenario divided by the frames drawn.

Every program runs on CPUs 0 and 1 (taskset -c 0,1) with Mesa's software
rasteriser on two threads (LP_NUM_THREADS=2, unless set otherwise), and so does
the yardstick: the bare window redrawing every frame (bare_window --redraw),
measured in the same run.

usage: frames.py BUILD_DIR SCENARIO [--builtin]   (run under xvfb-run)
       frames.py BUILD_DIR all [ROUNDS [SCENARIO...]]
                                                  every scenario of the table
                                                  (or those named) and the bare
                                                  window, ROUNDS times (3);
                                                  medians and ratios

Scenarios:
  library-typing  types into the library's search field and erases it again
  library-scroll  turns the mouse wheel over the story grid, down and up
  cycle           KIVELLE_DEBUG_CYCLE=1 for 20 s: sections and a story in turn;
                  also prints the longest frame after each story opens
  deck-open       opens a deck of 40 cards from the decks page, five times
  deck-toggle     ticks and unticks cards on a deck page
  notes-typing    types into the first slot's notes on a story page
  story-goals     marks and unmarks goals on a story page
  stats-scroll    turns the mouse wheel over the stats page, down and up
  library-still   the library page drawn anew every frame for 5 s, nothing
                  moving (KIVELLE_DEBUG_REDRAW=1): the cost of its look alone
  story-still     the same for a story page
  bare            the bare window redrawing every frame, for 5 s
  settings-files  saves the progress to a file through the save dialog, then
                  loads it back through the open dialog and the confirmation;
                  prints the frames after each accept and of the whole run
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WINDOW = (1360, 860)
CPUS = "0,1"
TICK = os.sysconf("SC_CLK_TCK")


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def cpu_seconds(pid):
    """utime + stime of all the process's threads, in seconds."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # fields 14 and 15 of the whole line


def pinned_env(data, log, env):
    full = dict(os.environ, KIVELLE_DATA_DIR=data, KIVELLE_DEBUG_FRAMES=log, **(env or {}))
    full.setdefault("LP_NUM_THREADS", "2")
    return full


class Program:
    def __init__(self, build, data, env=None, command=None, settle=True):
        self.log = os.path.join(data, "frames.log")
        command = command or [os.path.join(build, "src/kivelle")]
        self.proc = subprocess.Popen(["taskset", "-c", CPUS, *command], env=pinned_env(data, self.log, env),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not (os.path.exists(self.log) and os.path.getsize(self.log) > 0):
            if time.monotonic() > deadline:
                raise RuntimeError("no frame within 30 s")
            time.sleep(0.05)
        self.window = xdo("search", "--sync", "--onlyvisible", "--pid", self.proc.pid).split()[-1]
        geometry = xdo("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in geometry.split())
        self.origin = (int(values["X"]), int(values["Y"]))
        if settle:
            self.settle()
        else:
            time.sleep(1.0)

    def settle(self, quiet=1.0, limit=10.0):
        """Waits until no frame has been drawn for `quiet` seconds (or `limit`)."""
        last, since, begin = -1, time.monotonic(), time.monotonic()
        while time.monotonic() - since < quiet and time.monotonic() - begin < limit:
            count = self.count()
            if count != last:
                last, since = count, time.monotonic()
            time.sleep(0.05)

    def count(self):
        with open(self.log) as log:
            return sum(1 for _ in log)

    def mark(self):
        """Where a measurement starts: the frames logged and the CPU time so far."""
        return self.count(), cpu_seconds(self.proc.pid)

    def frames(self, start, end=None):
        with open(self.log) as log:
            lines = log.readlines()[start:end]
        return [int(line.split()[2]) / 1000 for line in lines if line.strip()]

    def result(self, name, mark):
        """Reports the frames and the CPU time since `mark`; returns the figures."""
        count, cpu = mark
        frames = self.frames(count)
        cpu = cpu_seconds(self.proc.pid) - cpu
        return report(name, frames, cpu)

    def move(self, x, y):
        xdo("mousemove", self.origin[0] + x, self.origin[1] + y)

    def click(self, x, y, button=1):
        self.move(x, y)
        xdo("click", button)

    def type(self, text, delay_ms=110):
        xdo("type", "--delay", delay_ms, text)

    def keys(self, *names, delay_ms=110):
        xdo("key", "--delay", delay_ms, *names)

    def wheel(self, button, turns):
        """Turns the mouse wheel where the pointer is: 5 down, 4 up."""
        for _ in range(turns):
            xdo("click", button)
            time.sleep(0.03)

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


def report(name, frames, cpu=None):
    if not frames:
        print(f"{name}: no frames")
        return None
    ordered = sorted(frames)
    p95 = ordered[min(len(ordered) - 1, int(round(0.95 * (len(ordered) - 1))))]
    figures = {"frames": len(frames), "median": statistics.median(frames), "p95": p95, "longest": ordered[-1]}
    line = f"{name}: {len(frames)} frames"
    if any(frames):  # the bare window logs no times, only frames
        line += f", median {figures['median']:.1f} ms, p95 {p95:.1f} ms, longest {ordered[-1]:.1f} ms"
    if cpu is not None:
        figures["cpu"] = cpu * 1000 / len(frames)
        line += f", CPU {figures['cpu']:.2f} ms per frame ({cpu:.2f} s)"
    print(line, flush=True)
    return figures


def typing(program, name, x, y, text, erased):
    """Clicks the field at (x, y), types `text`, erases `erased` characters."""
    program.click(x, y)
    program.settle(0.5)
    start = program.mark()
    program.type(text)
    program.keys(*["BackSpace"] * erased)
    program.settle(0.8)
    return program.result(name, start)


def library_typing(program):
    return typing(program, "library typing", 640, 172, "История номер 12", 16)  # the search field


def wheel_scroll(program, name, x, y, turns=40):
    program.move(x, y)
    program.settle(0.5)
    start = program.mark()
    program.wheel(5, turns)
    program.wheel(4, turns)
    program.settle(0.5)
    return program.result(name, start)


def library_scroll(program):
    return wheel_scroll(program, "library scroll", 720, 680)  # over the grid


def stats_scroll(program):
    return wheel_scroll(program, "stats scroll", 720, 600, 30)


def bare(program):
    start = program.mark()
    time.sleep(5)
    return program.result("bare window", start)


def still(program):
    time.sleep(1.0)
    start = program.mark()
    time.sleep(5)
    return program.result("still", start)


def cycle(program):
    start = program.mark()
    time.sleep(20)
    return program.result("cycle", start)


def deck_open(program):
    frames, cpu = [], 0.0
    for _ in range(5):
        program.click(266, 375)  # the first deck card
        count, before = program.mark()
        program.settle(0.8)
        frames += program.frames(count)
        cpu += cpu_seconds(program.proc.pid) - before
        program.keys("alt+BackSpace")
        program.settle(0.8)
    return report("deck open", frames, cpu)


def deck_toggle(program):
    program.settle(0.5)
    start = program.mark()
    for x in (196, 364, 532, 700):  # the first four card tiles
        for _ in range(2):
            program.click(x, 343)
            time.sleep(0.25)
    program.settle(0.5)
    return program.result("deck toggle", start)


def story_goals(program):
    program.settle(0.5)
    start = program.mark()
    for x in GOAL_COLUMNS:  # the first goal tiles
        for _ in range(2):
            program.click(x, GOAL_ROW)
            time.sleep(0.4)
    program.settle(0.8)
    return program.result("story goals", start)


GOAL_COLUMNS = (192, 310, 428, 546)
GOAL_ROW = 483


def notes_typing(program, data):
    program.move(720, 590)
    program.wheel(5, 40)  # down to the playthrough slots
    program.settle(0.8)
    # The first slot's notes.
    figures = typing(program, "notes typing", 332, 747, "Выбрала Героя 1, в 12 серии не открывать дверь", 12)
    deadline = time.monotonic() + 10
    while "Выбрала Героя 1" not in open(os.path.join(data, "progress.json"), encoding="utf-8").read():
        if time.monotonic() > deadline:
            raise RuntimeError("the notes were not written")
        time.sleep(0.2)
    return figures


def settings_files(program, data, home):
    # The dialogs open in the empty home folder of this run.
    whole = program.mark()
    program.click(237, 445)  # "Сохранить в файл"
    program.settle(0.8)
    start = program.mark()
    program.click(796, 602)  # the save dialog's "Сохранить"
    program.settle(0.8)
    program.result("export after accept", start)
    if not any(name.startswith("kivelle-") for name in os.listdir(home)):
        raise RuntimeError("the export wrote no file")
    program.click(440, 445)  # "Загрузить из файла"
    program.settle(0.8)
    program.click(506, 354)  # the exported file, the folder's only entry
    program.settle(0.5)
    program.click(796, 602)  # the open dialog's "Открыть"
    program.settle(0.8)
    start = program.mark()
    program.click(837, 475)  # the confirmation's "Заменить"
    program.settle(1.0)
    program.result("import after confirm", start)
    if not any("before-import" in name for name in os.listdir(os.path.join(data, "backups"))):
        raise RuntimeError("the import did not run (no backup before it)")
    return program.result("export and import, dialogs included", whole)


SCENARIOS = {
    "library-typing": (library_typing, {}),
    "library-scroll": (library_scroll, {}),
    "cycle": (cycle, {"KIVELLE_DEBUG_CYCLE": "1"}),
    "deck-open": (deck_open, {"KIVELLE_DEBUG_ROUTE": "decks"}),
    "deck-toggle": (deck_toggle, {"KIVELLE_DEBUG_ROUTE": "deck:d1"}),
    "notes-typing": (notes_typing, {"KIVELLE_DEBUG_ROUTE": "story:s1"}),
    "story-goals": (story_goals, {"KIVELLE_DEBUG_ROUTE": "story:s1"}),
    "stats-scroll": (stats_scroll, {"KIVELLE_DEBUG_ROUTE": "stats"}),
    "settings-files": (settings_files, {"KIVELLE_DEBUG_ROUTE": "settings"}),
    "library-still": (still, {"KIVELLE_DEBUG_REDRAW": "1"}),
    "story-still": (still, {"KIVELLE_DEBUG_REDRAW": "1", "KIVELLE_DEBUG_ROUTE": "story:s1"}),
    "bare": (bare, {}),
}

# The scenarios of `all`, in this order, each against the bare window.
TABLE = ["library-scroll", "library-typing", "deck-toggle", "story-goals", "notes-typing", "stats-scroll"]


def run(build, name, builtin=False):
    scenario, env = SCENARIOS[name]
    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as home:
        if name == "bare":
            program = Program(build, data, command=[os.path.join(build, "bench/startup/bare_window"), "--redraw"],
                              settle=False)
        else:
            if not builtin:
                subprocess.run([os.path.join(build, "bench/support/kivelle_make_data_dir"), data], check=True)
            if name == "settings-files":
                env = dict(env, HOME=home)  # the file dialogs open there
            program = Program(build, data, env, settle="KIVELLE_DEBUG_REDRAW" not in env)
        try:
            if name == "settings-files":
                return scenario(program, data, home)
            if name == "notes-typing":
                return scenario(program, data)
            return scenario(program)
        finally:
            program.close()


def run_all(build, rounds, table=TABLE):
    """Every scenario of `table` and the bare window before each, `rounds` times."""
    cpu = {name: [] for name in ["bare", *table]}
    ratios = {name: [] for name in table}
    for round_ in range(rounds):
        print(f"-- round {round_ + 1} of {rounds}", flush=True)
        for name in table:
            yardstick = run(build, "bare")
            figures = run(build, name)
            if not yardstick or not figures:
                continue
            cpu["bare"].append(yardstick["cpu"])
            cpu[name].append(figures["cpu"])
            ratios[name].append(figures["cpu"] / yardstick["cpu"])
    print(f"\n{'scenario':16} {'CPU/frame':>10} {'x bare':>7}   (medians of {rounds}; bare: of {len(cpu['bare'])})")
    print(f"{'bare window':16} {statistics.median(cpu['bare']):8.2f} ms {1:7.2f}")
    for name in table:
        if cpu[name]:
            print(f"{name:16} {statistics.median(cpu[name]):8.2f} ms {statistics.median(ratios[name]):7.2f}"
                  f"   (ratios {' '.join(f'{r:.1f}' for r in ratios[name])})")


def main():
    if len(sys.argv) < 3 or (sys.argv[2] not in SCENARIOS and sys.argv[2] != "all"):
        print(__doc__)
        return 2
    if not shutil.which("xdotool"):
        print("frames.py needs xdotool (apt-get install xdotool)")
        return 2
    build, name = sys.argv[1], sys.argv[2]
    if name == "all":
        rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
        run_all(build, rounds, [name for name in sys.argv[4:] if name in SCENARIOS] or TABLE)
    else:
        run(build, name, "--builtin" in sys.argv)
    return 0


if __name__ == "__main__":
    sys.exit(main())
