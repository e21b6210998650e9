"""A settled screen draws and presents nothing in the real window, on both paths: level 1 once its
drag demonstration has played, in a landscape window, and the collection open over the map, in a
portrait one (the map's current level's look goes on under its opaque sheet). The run's figures
(--stats, written each time the window comes to rest and at exit) are read at a rest on the
settled screen and again after a few seconds more of it: the frames drawn and presented must be
the same. Counts, not times."""

import json
import os
import time

from xsession import XSession, centre, check, element, main

PATHS = ["software", "accelerated"]
# Level 1's demonstration waits 5 s from the board's showing and plays for 2.6 s: a rest the
# window records later than that into its run (the board shows within its first frames) comes
# after it, however slowly the frames ran.
DEMONSTRATION_OVER = 7.8
STILL_SECONDS = 3


def read(stats):
    try:
        with open(stats) as file:
            return json.load(file)
    except (OSError, ValueError):
        return None


def rest_where(x, stats, what, holds):
    """The figures written at the first rest for which holds(figures) is true."""
    def rested(_):
        figures = read(stats)
        return figures if figures and figures.get("rests", 0) > 0 and holds(figures) else None

    return x.wait_for(what, rested, timeout=30)


def settled_level(x, stats):
    return rest_where(x, stats, "the window to rest after level 1's demonstration",
                      lambda figures: figures["runSeconds"] > DEMONSTRATION_OVER)


def settled_collection(x, stats):
    view = x.wait_for("the map's collection button",
                      lambda v: v["screen"] == "map" and element(v, "button", "Collection") and v)
    x.tap(centre(element(view, "button", "Collection")["rect"]))
    x.wait_for("the collection", lambda v: v["screen"] == "collection")
    # Past its opening and the reveals of the cards in view.
    time.sleep(3)
    rests = (read(stats) or {}).get("rests", 0)
    return rest_where(x, stats, "the window to rest on the collection",
                      lambda figures: figures["rests"] > rests)


# A landscape and a portrait window.
SCREENS = [("level 1", ["--level", "1", "--size", "1280x800"], settled_level),
           ("collection", ["--size", "720x1280"], settled_collection)]


def test(binary, out_dir):
    for path in PATHS:
        for name, args, settle in SCREENS:
            with XSession(binary, out_dir) as x:
                stats = os.path.join(x.work, "stats.json")
                x.start_game("--renderer", path, "--stats", stats, *args)
                rested = settle(x, stats)
                time.sleep(STILL_SECONDS)
                x.screenshot(f"settled-{path}-{name.replace(' ', '-')}.png")
                x.close_game()
                after = read(stats)
            before, later = rested["frames"], after["frames"]
            print(f"{path}, {name}: {later['stepped'] - before['stepped']} frames stepped, "
                  f"{later['drawn'] - before['drawn']} drawn, "
                  f"{later['presented'] - before['presented']} presented in {STILL_SECONDS} s")
            for count in ("drawn", "presented"):
                check(later[count] == before[count],
                      f"{path}, {name}: the settled screen had {later[count] - before[count]} "
                      f"frames {count} in {STILL_SECONDS} s")


if __name__ == "__main__":
    main(test)
