"""From launch, the map in the real window: the current level's button is tapped with a real
mouse, the marker grows and level 1 opens; it is played to the end, home is pressed, and back
on the map the next level's button is the current one and the first wears its completion."""

from xsession import XSession, centre, check, element, main


def test(binary, out_dir):
    with XSession(binary, out_dir) as x:
        x.start_game()
        view = x.wait_for("the map with level 1 current",
                          lambda v: v["screen"] == "map" and
                          element(v, "level", "Level01", "current") and v)
        check(element(view, "level", "Level02", "closed"), "level 2 is open on a fresh start")
        check(element(view, "button", "Settings") and element(view, "button", "Collection"),
              "the map's bar lacks its settings or collection button")
        x.screenshot("map-fresh.png")

        x.tap(centre(element(view, "level", "Level01")["rect"]))
        x.wait_for("the marker to grow", lambda v: element(v, "marker", None, "scaling"))
        view = x.wait_for("level 1 to open", lambda v: v["screen"] == "level" and v)
        check(view["level"] == "level-01", f"the tap opened {view['level']}")

        placed = x.play_level()
        check(len(placed) >= 3, f"the level finished after only {placed}")
        home = x.wait_for("the overlay's home button",
                          lambda v: element(v, "button", "Home", "ready"))
        x.tap(centre(home["rect"]))

        view = x.wait_for("the map with level 2 current",
                          lambda v: v["screen"] == "map" and
                          element(v, "level", "Level02", "current") and v)
        check(element(view, "level", "Level01", "completed"), "level 1 is not shown completed")
        check(element(view, "button", "Level02", "ready"), "level 2 cannot be tapped")
        x.wait_for("the marker to shrink away", lambda v: not element(v, "marker"))
        x.screenshot("map-after-level-1.png")
        code = x.stop_game()
        check(code == 0, f"the game exited with code {code} when closed")


if __name__ == "__main__":
    main(test)
