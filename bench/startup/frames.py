#!/usr/bin/env python3
"""Frame times of the program while a scripted user works a screen.

Runs the program on a data directory (the large generated one by default),
lets it settle, then drives one scenario with xdotool and reads the frame log
(KIVELLE_DEBUG_FRAMES): every frame drawn while the scenario ran counts. Prints
the frame count, the median, the 95th percentile and the longest frame.

usage: frames.py BUILD_DIR SCENARIO [--builtin]   (run under xvfb-run)

Scenarios:
  library-typing  types into the library's search field and erases it again
  library-scroll  turns the mouse wheel over the story grid, down and up
  cycle           KIVELLE_DEBUG_CYCLE=1 for 20 s: sections and a story in turn;
                  also prints the longest frame after each story opens
  deck-open       opens a deck of 40 cards from the decks page, five times
  deck-toggle     ticks and unticks cards on a deck page
  notes-typing    types into the first slot's notes on a story page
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


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


class Program:
    def __init__(self, build, data, env=None):
        self.log = os.path.join(data, "frames.log")
        full_env = dict(os.environ, KIVELLE_DATA_DIR=data, KIVELLE_DEBUG_FRAMES=self.log, **(env or {}))
        self.proc = subprocess.Popen([os.path.join(build, "src/kivelle")], env=full_env,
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
        self.settle()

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

    def frames(self, start, end=None):
        with open(self.log) as log:
            lines = log.readlines()[start:end]
        return [int(line.split()[2]) / 1000 for line in lines if line.strip()]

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


def report(name, frames):
    if not frames:
        print(f"{name}: no frames")
        return
    ordered = sorted(frames)
    p95 = ordered[min(len(ordered) - 1, int(round(0.95 * (len(ordered) - 1))))]
    print(f"{name}: {len(frames)} frames, median {statistics.median(frames):.1f} ms, "
          f"p95 {p95:.1f} ms, longest {ordered[-1]:.1f} ms")


def typing(program, name, x, y, text, erased):
    """Clicks the field at (x, y), types `text`, erases `erased` characters."""
    program.click(x, y)
    program.settle(0.5)
    start = program.count()
    program.type(text)
    program.keys(*["BackSpace"] * erased)
    program.settle(0.8)
    report(name, program.frames(start))


def library_typing(program):
    typing(program, "library typing", 640, 172, "История номер 12", 16)  # the search field


def library_scroll(program):
    program.move(720, 680)  # over the grid
    program.settle(0.5)
    start = program.count()
    program.wheel(5, 40)
    program.wheel(4, 40)
    program.settle(0.5)
    report("library scroll", program.frames(start))


def cycle(program):
    start = program.count()
    time.sleep(20)
    report("cycle", program.frames(start))


def deck_open(program):
    frames = []
    for _ in range(5):
        program.click(266, 375)  # the first deck card
        start = program.count()
        program.settle(0.8)
        frames += program.frames(start)
        program.keys("alt+BackSpace")
        program.settle(0.8)
    report("deck open", frames)


def deck_toggle(program):
    program.settle(0.5)
    start = program.count()
    for x in (196, 364, 532, 700):  # the first four card tiles
        for _ in range(2):
            program.click(x, 343)
            time.sleep(0.25)
    program.settle(0.5)
    report("deck toggle", program.frames(start))


def notes_typing(program, data):
    program.move(720, 590)
    program.wheel(5, 40)  # down to the playthrough slots
    program.settle(0.8)
    # The first slot's notes.
    typing(program, "notes typing", 332, 747, "Выбрала Героя 1, в 12 серии не открывать дверь", 12)
    deadline = time.monotonic() + 10
    while "Выбрала Героя 1" not in open(os.path.join(data, "progress.json"), encoding="utf-8").read():
        if time.monotonic() > deadline:
            raise RuntimeError("the notes were not written")
        time.sleep(0.2)


def settings_files(program, data, home):
    # The dialogs open in the empty home folder of this run.
    whole = program.count()
    program.click(237, 445)  # "Сохранить в файл"
    program.settle(0.8)
    start = program.count()
    program.click(796, 602)  # the save dialog's "Сохранить"
    program.settle(0.8)
    report("export after accept", program.frames(start))
    if not any(name.startswith("kivelle-") for name in os.listdir(home)):
        raise RuntimeError("the export wrote no file")
    program.click(440, 445)  # "Загрузить из файла"
    program.settle(0.8)
    program.click(506, 354)  # the exported file, the folder's only entry
    program.settle(0.5)
    program.click(796, 602)  # the open dialog's "Открыть"
    program.settle(0.8)
    start = program.count()
    program.click(837, 475)  # the confirmation's "Заменить"
    program.settle(1.0)
    report("import after confirm", program.frames(start))
    if not any("before-import" in name for name in os.listdir(os.path.join(data, "backups"))):
        raise RuntimeError("the import did not run (no backup before it)")
    report("export and import, dialogs included", program.frames(whole))


SCENARIOS = {
    "library-typing": (library_typing, {}),
    "library-scroll": (library_scroll, {}),
    "cycle": (cycle, {"KIVELLE_DEBUG_CYCLE": "1"}),
    "deck-open": (deck_open, {"KIVELLE_DEBUG_ROUTE": "decks"}),
    "deck-toggle": (deck_toggle, {"KIVELLE_DEBUG_ROUTE": "deck:d1"}),
    "notes-typing": (notes_typing, {"KIVELLE_DEBUG_ROUTE": "story:s1"}),
    "settings-files": (settings_files, {"KIVELLE_DEBUG_ROUTE": "settings"}),
}


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in SCENARIOS:
        print(__doc__)
        return 2
    if not shutil.which("xdotool"):
        print("frames.py needs xdotool (apt-get install xdotool)")
        return 2
    build, name = sys.argv[1], sys.argv[2]
    builtin = "--builtin" in sys.argv
    scenario, env = SCENARIOS[name]
    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as home:
        if not builtin:
            subprocess.run([os.path.join(build, "bench/support/kivelle_make_data_dir"), data], check=True)
        if name == "settings-files":
            env = dict(env, HOME=home)  # the file dialogs open there
        program = Program(build, data, env)
        try:
            if name == "settings-files":
                scenario(program, data, home)
            elif name == "notes-typing":
                scenario(program, data)
            else:
                scenario(program)
        finally:
            program.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
