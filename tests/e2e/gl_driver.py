"""On the GL path (--renderer accelerated) the window draws with SDL's GLES render driver, and
the TANDORA_GL_DRIVER environment variable names another ("opengl"): the run's figures name
the driver that drew, each presents frames in part, and the map each draws is the same, pixel
for pixel (within two levels of colour), but for the current level, which breathes all the
time. A landscape and a portrait window."""

import json
import os
import time

from gl_partial_redraw import SHAPES, check_presented_in_part, differing_pixels, still_shot
from xsession import XSession, check, element, main

# What TANDORA_GL_DRIVER is set to (None: not at all), and the driver that must draw.
DRIVERS = [(None, "opengles2"), ("opengl", "opengl")]


def map_drawn_by(binary, out_dir, size, name, variable):
    """The still map of a run with TANDORA_GL_DRIVER set to `variable`, the rectangle of its
    breathing level, and the name of the driver the run's figures give."""
    saved = os.environ.pop("TANDORA_GL_DRIVER", None)
    if variable is not None:
        os.environ["TANDORA_GL_DRIVER"] = variable
    try:
        with XSession(binary, out_dir) as x:
            stats = os.path.join(x.work, "stats.json")
            x.start_game("--renderer", "accelerated", "--size", size, "--stats", stats)
            view = x.wait_for("the map with its current level",
                              lambda v: v["screen"] == "map" and
                              element(v, "level", state="current") and v)
            lx, ly, lw, lh = element(view, "level", state="current")["rect"]
            breathing = (int(lx - 0.2 * lw), int(ly - 0.2 * lh), int(1.4 * lw) + 1,
                         int(1.4 * lh) + 1)
            # The map's looks and the hand's demonstration play first.
            time.sleep(3)
            shot = still_shot(x, f"{name}.png")
            x.close_game()
            check_presented_in_part(stats, name)
            with open(stats) as written:
                driver = json.load(written)["renderer"]
    finally:
        os.environ.pop("TANDORA_GL_DRIVER", None)
        if saved is not None:
            os.environ["TANDORA_GL_DRIVER"] = saved
    return shot, breathing, driver


def test(binary, out_dir):
    for prefix, size in SHAPES:
        shots = []
        for variable, wanted in DRIVERS:
            name = f"{prefix}gl-driver-{wanted}"
            shot, breathing, driver = map_drawn_by(binary, out_dir, size, name, variable)
            check(driver == wanted,
                  f"with TANDORA_GL_DRIVER {'unset' if variable is None else variable} the "
                  f"{size} window drew with {driver}, not {wanted}")
            check(shot.distinct_colours() > 200,
                  f"the {size} window drawn by {driver} shows only {shot.distinct_colours()} "
                  "colours: is it drawn?")
            shots.append((driver, shot, breathing))
            print(f"{size}: TANDORA_GL_DRIVER {variable or 'unset'} draws with {driver}")
        (first, a, breathing), (second, b, _) = shots
        differing = differing_pixels(a, b, tolerance=2, left_out=[breathing])
        check(differing == 0,
              f"in the {size} window the map drawn by {first} differs from {second}'s in "
              f"{differing} pixels (see {prefix}gl-driver-{first}.png and "
              f"{prefix}gl-driver-{second}.png)")
        print(f"{size}: {first} and {second} draw the same map")


if __name__ == "__main__":
    main(test)
