"""On the GL path (--renderer accelerated; TANDORA_E2E_RENDERER names another) the window
redraws only what changed, into what the driver keeps between frames, and sends only that part
to the X server; what it shows must be what a whole redraw shows. The map is left alone while
its looks and the hand's demonstration play, each frame drawn and presented in part; once the
window stands still it is captured, hidden and shown again (which makes the game draw and
present the whole window), and captured again: the two must be the same, pixel for pixel
(within two levels of colour), but for the current level, which breathes all the time. A
landscape and a portrait window (rows are counted from the bottom in GL, so a region sent to
the wrong rows shows in either), and the run's figures must show frames presented in part."""

import json
import os
import subprocess
import time

from xsession import Screenshot, XSession, check, element, main


def still_shot(x, name, timeout=15):
    """The window once two captures half a second apart are the same (nothing moving)."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        raw = subprocess.run(["xwd", "-silent", "-id", x.window], env=x.env(),
                             capture_output=True, timeout=20).stdout
        if raw == last:
            shot = Screenshot.from_xwd(raw)
            shot.save_png(os.path.join(x.out_dir, name))
            return shot
        last = raw
        # Long enough apart that the current level's slow breathing shows as a change.
        time.sleep(0.5)
    check(False, f"the window never stood still for {name} within {timeout} s")


def differing_pixels(a, b, tolerance, left_out):
    """The pixels whose colour differs by more than `tolerance` in a channel, outside the
    rectangles `left_out` (each x, y, w, h)."""
    if (a.width, a.height) != (b.width, b.height):
        return a.width * a.height

    def left(x, y):
        return any(x0 <= x < x0 + w and y0 <= y < y0 + h for x0, y0, w, h in left_out)

    return sum(1 for y, (row_a, row_b) in enumerate(zip(a.rows, b.rows)) if row_a != row_b
               for x, (pa, pb) in enumerate(zip(row_a, row_b))
               if max(abs(ca - cb) for ca, cb in zip(pa, pb)) > tolerance and not left(x, y))


def redraw_whole(x):
    """Hides and shows the window: the X server forgets its pixels and the game draws it all."""
    x.run("xdotool", "windowunmap", "--sync", x.window)
    time.sleep(0.2)
    x.run("xdotool", "windowmap", "--sync", x.window)
    time.sleep(0.5)


def same_after_whole_redraw(x, name, moving, path="gl"):
    """`moving`: the rectangles of what may change however long one waits; `path` begins the
    screenshots' names."""
    kept = still_shot(x, f"{path}-{name}.png")
    check(kept.distinct_colours() > 200,
          f"the window shows only {kept.distinct_colours()} colours at {name}: is it drawn?")
    redraw_whole(x)
    whole = still_shot(x, f"{path}-{name}-whole.png")
    differing = differing_pixels(kept, whole, tolerance=2, left_out=moving)
    check(differing == 0,
          f"at {name} the window drawn in parts differs from a whole redraw in {differing} "
          f"pixels (see {path}-{name}.png and {path}-{name}-whole.png)")
    print(f"{name}: the window drawn in parts equals a whole redraw")


def check_presented_in_part(stats, name):
    """The run's figures (--stats, written when the game closed) show frames presented in
    part: the region's own present was used, not only whole presents."""
    with open(stats) as written:
        frames = json.load(written)["frames"]
    check(frames["presentedInPart"] > 0,
          f"at {name} no frame of {frames['presented']} was presented in part")
    print(f"{name}: {frames['presentedInPart']} of {frames['presented']} frames presented in "
          "part")


# The window shapes, as prefixes of the screenshots' names and the device's screen each run
# simulates (the window is scaled to fit the display).
SHAPES = [("", "1280x800"), ("portrait-", "720x1280")]


def each_shape(binary, out_dir, scene, *args, renderer=None, shapes=SHAPES):
    """Runs the game with `args` once per window shape, yielding the session and the scene's
    name in that shape while the game runs; then closes it and checks its figures."""
    renderer = renderer or os.environ.get("TANDORA_E2E_RENDERER", "accelerated")
    for prefix, size in shapes:
        name = prefix + scene
        with XSession(binary, out_dir) as x:
            stats = os.path.join(x.work, "stats.json")
            x.start_game("--renderer", renderer, "--size", size, "--stats", stats, *args)
            yield x, name
            x.close_game()
            check_presented_in_part(stats, name)


def test(binary, out_dir):
    for x, name in each_shape(binary, out_dir, "map"):
        view = x.wait_for("the map with its current level",
                          lambda v: v["screen"] == "map" and element(v, "level", state="current")
                          and v)
        # The current level breathes for as long as the map shows: it and its rim are left out.
        lx, ly, lw, lh = element(view, "level", state="current")["rect"]
        breathing = (int(lx - 0.2 * lw), int(ly - 0.2 * lh), int(1.4 * lw) + 1, int(1.4 * lh) + 1)
        # The map's looks and the hand's demonstration play first, each frame redrawn in part.
        time.sleep(4)
        same_after_whole_redraw(x, name, [breathing])


if __name__ == "__main__":
    main(test)
