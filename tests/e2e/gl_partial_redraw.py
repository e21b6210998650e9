"""On the GL path (--renderer accelerated; TANDORA_E2E_RENDERER names another) the window
redraws only what changed, into what the driver keeps between frames; what it shows must be
what a whole redraw shows. The map is left alone while its looks and the hand's demonstration
play, each frame drawn in part; once the window stands still it is captured, hidden and shown
again (which makes the game draw the whole window), and captured again: the two must be the
same, pixel for pixel (within two levels of colour)."""

import os
import subprocess
import time

from xsession import Screenshot, XSession, check, main


def still_shot(x, name, timeout=15):
    """The window once two captures in a row are the same (no demonstration or light moving)."""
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
        time.sleep(0.1)
    check(False, f"the window never stood still for {name} within {timeout} s")


def differing_pixels(a, b, tolerance):
    """The pixels whose colour differs by more than `tolerance` in a channel."""
    if (a.width, a.height) != (b.width, b.height):
        return a.width * a.height
    return sum(1 for row_a, row_b in zip(a.rows, b.rows) if row_a != row_b
               for pa, pb in zip(row_a, row_b)
               if max(abs(ca - cb) for ca, cb in zip(pa, pb)) > tolerance)


def redraw_whole(x):
    """Hides and shows the window: the X server forgets its pixels and the game draws it all."""
    x.run("xdotool", "windowunmap", "--sync", x.window)
    time.sleep(0.2)
    x.run("xdotool", "windowmap", "--sync", x.window)
    time.sleep(0.5)


def same_after_whole_redraw(x, name):
    kept = still_shot(x, f"gl-{name}.png")
    check(kept.distinct_colours() > 200,
          f"the window shows only {kept.distinct_colours()} colours at {name}: is it drawn?")
    redraw_whole(x)
    whole = still_shot(x, f"gl-{name}-whole.png")
    # The current level's disc ends its breathing a hair's width from where it began, which a
    # colour level or so shows along its edge; a region left out or drawn twice shows far more.
    differing = differing_pixels(kept, whole, tolerance=2)
    check(differing == 0,
          f"at {name} the window drawn in parts differs from a whole redraw in {differing} "
          f"pixels (see gl-{name}.png and gl-{name}-whole.png)")
    print(f"{name}: the window drawn in parts equals a whole redraw")


def test(binary, out_dir):
    renderer = os.environ.get("TANDORA_E2E_RENDERER", "accelerated")
    with XSession(binary, out_dir) as x:
        x.start_game("--renderer", renderer)
        x.wait_for("the map", lambda v: v["screen"] == "map")
        # Its looks and the hand's demonstration play first, each frame redrawn in part.
        time.sleep(4)
        same_after_whole_redraw(x, "map")
        x.close_game()


if __name__ == "__main__":
    main(test)
