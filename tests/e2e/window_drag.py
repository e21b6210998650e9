"""The game opens a real window, and a real mouse held down on a picture of level 1 drags it:
the picture follows the pointer while the button is held and lands on its silhouette when it is
released there. Screenshots of the window before and after show the game's picture, and the
silhouette turning from a dark shape into the picture's colours."""

import math

from xsession import XSession, centre, check, element, main


def dark(pixel):
    return max(pixel) < 80


def test(binary, out_dir):
    with XSession(binary, out_dir) as x:
        x.start_game("--level", "1")
        view = x.wait_for("level 1 with a picture to drag",
                          lambda v: v["screen"] == "level" and
                          element(v, "picture", state="resting") and v)
        picture = element(view, "picture", state="resting")
        name = picture["name"]
        silhouette = element(view, "silhouette", name, "waiting")
        check(silhouette is not None, f"no waiting silhouette named {name} in {view}")

        before = x.screenshot_when("window-before.png",
                                   lambda shot: shot.share(dark, silhouette["rect"]) > 0.2)
        colours = before.distinct_colours()
        check(colours > 200, f"the window shows only {colours} colours: is anything drawn?")
        print(f"the window shows {colours} colours")
        dark_before = before.share(dark, silhouette["rect"])
        check(dark_before > 0.2,
              f"only {dark_before:.0%} of the {name} silhouette's rectangle is dark")

        start = centre(picture["rect"])
        end = centre(silhouette["rect"])
        halfway = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2)
        x.press(start)
        x.move(start, halfway)

        def follows(v):
            held = element(v, "picture", name, "dragging")
            return held and math.dist(centre(held["rect"]), halfway) < 3 and held

        held = x.wait_for(f"the {name} picture to follow the held mouse to {halfway}", follows)
        print(f"held {name} at {centre(held['rect'])}, the mouse at {halfway}")
        x.move(halfway, end)
        x.release()
        x.wait_for(f"the {name} silhouette to be placed",
                   lambda v: element(v, "silhouette", name, "placed"))
        x.wait_for(f"the {name} picture to leave the board",
                   lambda v: element(v, "picture", name) is None)

        after = x.screenshot_when(
            "window-after.png",
            lambda shot: shot.share(dark, silhouette["rect"]) < dark_before / 2)
        dark_after = after.share(dark, silhouette["rect"])
        check(dark_after < dark_before / 2,
              f"the {name} silhouette is still dark after the drop ({dark_before:.0%} of its "
              f"rectangle before, {dark_after:.0%} after)")
        code = x.stop_game()
        check(code == 0, f"the game exited with code {code} when closed")


if __name__ == "__main__":
    main(test)
