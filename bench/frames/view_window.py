#!/usr/bin/env python3
"""Finds a program's 3-D view among its X windows: the largest mapped
top-level window of the process, then the largest window without children
inside it (a GL area that has a native window of its own).

    view_window.py PID     prints  TOP VIEW X Y W H
(window ids in decimal, the view's position on the screen and its size),
or exits 1 when the process shows no window yet."""
import re
import subprocess
import sys


def windows_of(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--class", "."],
                         capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def tree(window):
    """(id, absolute x, absolute y, width, height, has children) of the window and its descendants."""
    out = subprocess.run(["xwininfo", "-tree", "-id", str(window)], capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        m = re.match(r"^(\s*)(0x[0-9a-f]+) .*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$", line)
        if m:
            rows.append([len(m.group(1)), int(m.group(2), 16), int(m.group(5)), int(m.group(6)),
                         int(m.group(3)), int(m.group(4))])
    # A row has children when the next row is indented deeper.
    return [(r[1], r[2], r[3], r[4], r[5], i + 1 < len(rows) and rows[i + 1][0] > r[0]) for i, r in enumerate(rows)]


def size_of(window):
    """The window's area on the screen, 0 while it is not mapped."""
    out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    if "IsViewable" not in out:
        return 0
    w = int(re.search(r"Width: (\d+)", out).group(1))
    h = int(re.search(r"Height: (\d+)", out).group(1))
    return w * h


def main():
    tops = windows_of(sys.argv[1])
    if not tops:
        return 1
    top = max(tops, key=size_of)
    if size_of(top) == 0:
        return 1
    leaves = [r for r in tree(top) if not r[5]]
    if not leaves:
        return 1
    view = max(leaves, key=lambda r: r[3] * r[4])
    print(top, *view[:5])
    return 0


if __name__ == "__main__":
    sys.exit(main())
