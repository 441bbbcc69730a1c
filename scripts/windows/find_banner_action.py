#!/usr/bin/env python3
"""Finds the update banner's action in a screenshot: prints "X Y", its centre on screen.

    find_banner_action.py SHOT.png WINDOW_X WINDOW_Y WINDOW_W WINDOW_H

The banner is the strip right under the 38-pixel title bar; its action, the rose
text "Перезапустить и обновить", sits at the strip's right end. The rose text's
pixels are looked for there; without them (no banner) the exit status is 1.
"""

import subprocess
import sys

TITLE_BAR = 38
STRIP = 60  # the banner is shorter; the search reaches a little below it


def main():
    shot, wx, wy, ww, wh = sys.argv[1], *map(int, sys.argv[2:6])
    x0, y0 = wx + ww // 2, wy + TITLE_BAR
    w, h = ww - ww // 2 - 8, STRIP
    ppm = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x0, y0), "+repage", "ppm:-"],
                         check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each followed by white space.
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        start = at
        while not ppm[at:at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    at += 1
    width, height = int(fields[1]), int(fields[2])
    pixels = ppm[at:]
    xs, ys = [], []
    for y in range(height):
        for x in range(width):
            r, g, b = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
            # The palette's rose: strongly red, clearly less green, some blue.
            if r > 170 and r - g > 80 and b > 80:
                xs.append(x)
                ys.append(y)
    if len(xs) < 40:
        sys.exit(1)
    print((min(xs) + max(xs)) // 2 + x0, (min(ys) + max(ys)) // 2 + y0)


if __name__ == "__main__":
    main()
