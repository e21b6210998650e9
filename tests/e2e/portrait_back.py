"""Level 1 played to the end in a portrait window with a real mouse: the board shrinks its
layout to fit the narrow window, so every picture and silhouette can be reached. Then the real
Escape key is "back": on the next level's board it returns to the map, and on the map it does
nothing. Screenshots show the portrait board and the level-finished screen."""

import time

from xsession import XSession, centre, check, element, main


def inside(rect, width, height):
    x, y, w, h = rect
    return x >= -0.5 and y >= -0.5 and x + w <= width + 0.5 and y + h <= height + 0.5


def test(binary, out_dir):
    with XSession(binary, out_dir) as x:
        x.start_game("--size", "540x960", "--level", "1")
        view = x.wait_for("level 1", lambda v: v["screen"] == "level" and
                          element(v, "picture", state="resting") and v)
        geometry = x.run("xdotool", "getwindowgeometry", x.window).split("Geometry:")[1].split()[0]
        width, height = (int(n) for n in geometry.split("x"))
        check(height > width, f"the window is {width}x{height}, not portrait")
        for entry in view["elements"]:
            check(inside(entry["rect"], width, height),
                  f"{entry['kind']} {entry['name']} at {entry['rect']} leaves the "
                  f"{width}x{height} window")
        x.screenshot("portrait-level.png")

        placed = x.play_level()
        print(f"placed {', '.join(placed)} in portrait")
        ready = x.wait_for("the overlay's next button",
                           lambda v: element(v, "button", "Next", "ready"))
        check(inside(ready["rect"], width, height),
              f"the next button at {ready['rect']} leaves the {width}x{height} window")
        x.screenshot("portrait-level-finished.png")
        x.press(centre(ready["rect"]))
        x.release()
        x.wait_for("level 2", lambda v: v["screen"] == "level" and v["level"] == "level-02")

        x.run("xdotool", "key", "--window", x.window, "Escape")
        x.wait_for("the map after Escape on a board", lambda v: v["screen"] == "map")
        x.run("xdotool", "key", "--window", x.window, "Escape")
        time.sleep(0.5)
        check(x.dump()["screen"] == "map", f"Escape on the map left it: {x.dump()}")
        code = x.stop_game()
        check(code == 0, f"the game exited with code {code} when closed")


if __name__ == "__main__":
    main(test)
