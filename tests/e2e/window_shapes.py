"""The real game in windows of many shapes, wide, small, square and portrait, between and beyond
the devices': on the board of the level with the most pictures everything played lies inside the
window, and the slots' tray keeps the board's margin from its edges (its rim and shadow are not
cut off); on the map the hint's hand, on its way to the level to play next and back, never
comes over the bar's buttons. Windows wider or taller than the game's --size range are made by
resizing the window, as a player dragging its edge would. Screenshots show each board and the
map with the hand at the level."""

import json
import math
import os
import time

from xsession import TestFailure, XSession, check, element, main

# The board keeps this many of its 640 units free along its edges.
MARGIN_UNITS = 12
BOARD_UNITS = 640
LARGEST_SIZE = 2048

BOARD_SHAPES = [(1600, 740), (640, 480), (2560, 1080), (800, 800), (480, 800), (1080, 2400)]
# Level 4 stands right under the bar's buttons on a portrait map.
MAP_SHAPES = [(480, 800), (1080, 2400), (1366, 768)]


def open_window(x, width, height, *args):
    if max(width, height) <= LARGEST_SIZE:
        x.start_game("--size", f"{width}x{height}", *args)
    else:
        scale = LARGEST_SIZE / max(width, height)
        x.start_game("--size", f"{int(width * scale)}x{int(height * scale)}", *args)
        x.run("xdotool", "windowmove", x.window, "0", "0")
        x.run("xdotool", "windowsize", x.window, str(width), str(height))
    geometry = x.run("xdotool", "getwindowgeometry", x.window).split("Geometry:")[1].split()[0]
    shown = tuple(int(n) for n in geometry.split("x"))
    check(shown == (width, height), f"the window is {shown}, not {width}x{height}")


def inside(rect, width, height, margin=0.0):
    x, y, w, h = rect
    return (x >= margin - 0.5 and y >= margin - 0.5 and x + w <= width - margin + 0.5 and
            y + h <= height - margin + 0.5)


def check_board(x, width, height):
    # The board fits itself to a resized window within a frame or two.
    def settled(view):
        if view["screen"] != "level" or not element(view, "picture", state="resting"):
            return None
        return view if all(inside(e["rect"], width, height) for e in view["elements"]) else None

    try:
        view = x.wait_for("the board inside the window", settled, timeout=10)
    except TestFailure:
        view = x.dump()
    for entry in view["elements"]:
        check(inside(entry["rect"], width, height),
              f"{width}x{height}: {entry['kind']} {entry['name']} at {entry['rect']} leaves the "
              "window")
    tray = element(view, "tray")
    check(tray is not None, f"{width}x{height}: the board shows no tray")
    margin = MARGIN_UNITS * height / BOARD_UNITS
    check(inside(tray["rect"], width, height, margin),
          f"{width}x{height}: the tray at {tray['rect']} comes within {margin:.1f} px of the "
          "window's edge, where its rim and shadow are cut off")
    back = element(view, "button", "Return")
    for entry in view["elements"]:
        if entry["kind"] in ("picture", "slot", "silhouette", "tray"):
            bx, by, bw, bh = back["rect"]
            ex, ey, ew, eh = entry["rect"]
            check(ex >= bx + bw or ey >= by + bh or ex + ew <= bx or ey + eh <= by,
                  f"{width}x{height}: {entry['kind']} {entry['name']} lies under the return "
                  "button")


def disc(rect, share):
    x, y, w, h = rect
    return (x + w / 2, y + h / 2), share * w / 2


def check_hand(x, width, height):
    bar = [disc(element(x.dump(), "button", name)["rect"], 1.0)
           for name in ("Settings", "Collection")]
    x.wait_for("the hint's hand", lambda v: element(v, "hand", state="showing"), timeout=10)
    closest = math.inf
    seen = 0
    shown = time.monotonic()
    shot = False
    while time.monotonic() < shown + 5:
        hand = element(x.dump(), "hand", state="showing")
        if hand is None:
            break
        seen += 1
        # The hand's picture is turned: its body is the middle of its rectangle.
        (hx, hy), body = disc(hand["rect"], 0.3 / math.sqrt(2))
        for (bx, by), radius in bar:
            closest = min(closest, math.hypot(hx - bx, hy - by) - radius - body)
        # At the level, pressing it.
        if not shot and time.monotonic() > shown + 0.6:
            x.screenshot(f"map-hand-{width}x{height}.png")
            shot = True
        time.sleep(0.03)
    check(seen > 3, f"{width}x{height}: the hand was seen only {seen} times")
    check(closest > 0, f"{width}x{height}: the hand came {-closest:.0f} px over a bar button")


def test(binary, out_dir):
    for width, height in BOARD_SHAPES:
        with XSession(binary, out_dir, screen="2600x2600x24") as x:
            open_window(x, width, height, "--level", "20", "--unlock-all")
            check_board(x, width, height)
            x.screenshot(f"board-{width}x{height}.png")
            x.close_game()

    for width, height in MAP_SHAPES:
        with XSession(binary, out_dir, screen="2600x2600x24") as x:
            with open(os.path.join(x.data_dir, "prefs.json"), "w", encoding="utf-8") as prefs:
                json.dump({"int": {"level-01": 3, "level-02": 3, "level-03": 3, "level-04": 2}},
                          prefs)
            open_window(x, width, height)
            x.wait_for("the map", lambda v: v["screen"] == "map" and
                       element(v, "level", "Level04", "current"))
            check_hand(x, width, height)
            x.close_game()


if __name__ == "__main__":
    main(test)
