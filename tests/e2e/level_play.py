"""Level 1 played to the end in the real window with a real mouse, as a child would: each
picture dragged from its slot onto the silhouette of the same name, one after the other, until
the level-finished screen opens. The game saves at completion, so the data folder's prefs.json
then holds the level as done with three stars and the next level as open, while the game still
runs, and again after the window is closed."""

from xsession import XSession, check, element, main


def test(binary, out_dir):
    with XSession(binary, out_dir) as x:
        x.start_game("--level", "1")
        view = x.wait_for("level 1", lambda v: v["screen"] == "level" and v)
        check(view["level"] == "level-01", f"--level 1 opened {view['level']}")

        placed = x.play_level()
        print(f"placed {', '.join(placed)}")
        check(len(placed) >= 3, f"the level finished after only {placed}")
        x.wait_for("the overlay's next button", lambda v: element(v, "button", "Next", "ready"))
        x.screenshot("level-finished.png")

        # The save at completion is on disk while the game still runs.
        x.wait_for_saved("level-01", "level-02")
        x.close_game()
        prefs = x.prefs()
        levels = prefs["int"]
        check(levels.get("level-01") == 3 and levels.get("level-02") == 2,
              f"after closing, prefs.json holds {prefs}")
        for name in placed:
            check(name in prefs["int"], f"the placed picture {name} is not saved: {prefs}")


if __name__ == "__main__":
    main(test)
