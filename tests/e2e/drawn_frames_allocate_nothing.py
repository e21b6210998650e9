"""Once a screen's events were played, playing them again allocates nothing on the game's
thread, in the real window on both paths (software and GL) and in a landscape and a portrait
window: on level 1 a picture lifted, carried over the scene and back and let go, twice over; on
the map the collection and the settings opened and closed. The first pass warms up (first
showings, first lifts, first rasters); the run's figures (--stats, written each time the window
comes to rest) are read after it and after the same pass again, and the frames between must
have made no heap allocation, drawn or not. Every event waits for the window to rest after it,
so that both passes meet the same rests. A count, not a time."""

import json
import os
import time

from xsession import XSession, centre, check, element, main

PATHS = ["software", "accelerated"]
SHAPES = ["1280x800", "720x1280"]


def figures_at_rest(x, stats, after):
    """The run's figures once the window has rested after the rest numbered `after`."""
    def written(_):
        try:
            with open(stats) as file:
                read = json.load(file)
        except (OSError, ValueError):
            return None
        return read if read.get("rests", 0) > after else None

    return x.wait_for("the window to come to rest", written, timeout=20)


def lift_and_carry_back(x, rest):
    """Lifts each of the first two resting pictures, carries it aside and back, lets it go."""
    for which in range(2):
        view = x.wait_for("resting pictures",
                          lambda v: [e for e in v["elements"]
                                     if e["kind"] == "picture" and e["state"] == "resting"])
        picture = view[which % len(view)]
        start = centre(picture["rect"])
        aside = (start[0] + 80, start[1] - 100)
        x.press(start)
        x.move(start, aside, steps=10)
        x.move(aside, start, steps=10)
        x.release()
        x.wait_for(f"{picture['name']} to rest again",
                   lambda v, n=picture["name"]: element(v, "picture", n, "resting"))
        rest()


def open_and_close(x, rest):
    """Opens the collection and the settings from the map and closes each."""
    for button in ("Collection", "Settings"):
        view = x.wait_for(f"the map's {button} button",
                          lambda v, b=button: v["screen"] == "map" and element(v, "button", b)
                          and v)
        x.tap(centre(element(view, "button", button)["rect"]))
        view = x.wait_for(f"the {button.lower()} to open",
                          lambda v: v["screen"] != "map" and element(v, "button", "Close")
                          and v)
        # The collection's looks play on while it shows: no rest there.
        time.sleep(0.5)
        x.tap(centre(element(view, "button", "Close")["rect"]))
        x.wait_for("the map again", lambda v: v["screen"] == "map")
        rest()


SCENES = [("level", ["--level", "1"], lift_and_carry_back), ("map", [], open_and_close)]


def allocations(figures):
    """The allocations in drawn frames and in frames that drew nothing, the game's and the GL
    driver's together."""
    counted = figures["allocations"]
    return tuple(counted["game"][part] + counted["glDriver"][part]
                 for part in ("inFramesThatDrew", "inFramesThatDrewNothing"))


def test(binary, out_dir):
    for path in PATHS:
        for size in SHAPES:
            for scene, args, play in SCENES:
                name = f"{path}-{scene}-{size}"
                with XSession(binary, out_dir, screen="1600x1400x24") as x:
                    stats = os.path.join(x.work, "stats.json")
                    x.start_game("--renderer", path, "--size", size, "--stats", stats, *args)
                    # Each event waits for the window to rest after it (a rest lets go of
                    # what the still screen does not show), in both passes alike.
                    last = [{"rests": 0}]

                    def rest():
                        last[0] = figures_at_rest(x, stats, last[0]["rests"])

                    play(x, rest)
                    warm = last[0]
                    play(x, rest)
                    again = last[0]
                    x.screenshot(f"allocations-{name}.png")
                    x.close_game()
                (drew, drew_nothing) = allocations(warm)
                (drew_again, drew_nothing_again) = allocations(again)
                check(again["renderer"] == warm["renderer"], "the renderer changed mid-run")
                made = (drew_again - drew, drew_nothing_again - drew_nothing)
                print(f"{name} ({again['renderer']}): {made[0]} allocations in drawn frames, "
                      f"{made[1]} in frames that drew nothing, after the warm-up")
                check(made == (0, 0),
                      f"{name}: played again, the frames allocated {made[0]} times in frames "
                      f"that drew and {made[1]} in frames that drew nothing")


if __name__ == "__main__":
    main(test)
