"""Level 1 played to the end in the real window by clicks alone, never a drag: a click on a
resting picture lifts it (it grows and a light shines behind it), the mouse resting over its
silhouette makes that glow, and a click there sends the picture home. The screenshots of the
lifted picture and of the glow show them behind the picture and around the silhouette. The level
finishes and is saved as done."""

import time

from xsession import XSession, centre, check, element, main


def brighter(pixel, than):
    return sum(pixel) > sum(than) + 30


def resting_shot(x, silhouette):
    """The board once its pictures are drawn: until a picture is loaded it shows as a plain box,
    so the corner of the silhouette's rectangle is dark rather than the scene."""
    sx, sy, _, _ = silhouette["rect"]
    deadline = time.monotonic() + 10
    while True:
        shot = x.screenshot("taps-resting.png")
        if sum(shot.pixel(sx + 2, sy + 2)) > 300 or time.monotonic() > deadline:
            return shot
        time.sleep(0.1)


def test(binary, out_dir):
    with XSession(binary, out_dir) as x:
        x.start_game("--level", "1")
        x.wait_for("level 1", lambda v: v["screen"] == "level" and
                   element(v, "picture", state="resting"))
        placed = []
        while True:
            picture, view = x.next_picture()
            if picture is None:
                break
            name = picture["name"]
            silhouette = element(view, "silhouette", name, "waiting")
            check(silhouette is not None, f"no waiting silhouette for {name}")
            px, py, pw, ph = picture["rect"]
            # Over the picture's back, inside its rectangle, where the picture is clear and the
            # light behind it shows through.
            over = (px + pw * 0.55, py + ph * 0.15)
            if not placed:
                background = resting_shot(x, silhouette).pixel(*over)
            x.click(centre(picture["rect"]))
            x.wait_for(f"{name} to be lifted", lambda v: element(v, "picture", name, "lifted"))
            if not placed:
                # There the light shows against the board as it was before the lift.
                shot = x.screenshot("taps-lifted.png")
                check(brighter(shot.pixel(*over), background),
                      f"no light behind the lifted {name}: {shot.pixel(*over)} against "
                      f"{background}")
            x.mouse_to(centre(silhouette["rect"]))
            x.wait_for(f"the {name} silhouette to glow under the mouse",
                       lambda v: (element(v, "silhouette", name) or {}).get("glowing"))
            if not placed:
                sx, sy, sw, sh = silhouette["rect"]
                shot = x.screenshot("taps-glow.png")
                beside = (sx - sw * 0.04, sy + sh / 2)
                check(brighter(shot.pixel(*beside), shot.pixel(5, shot.height // 2)),
                      f"no glow beside the {name} silhouette: {shot.pixel(*beside)}")
            x.click(centre(silhouette["rect"]))
            x.wait_for(f"the {name} silhouette to be placed",
                       lambda v: element(v, "silhouette", name, "placed"))
            placed.append(name)
        print(f"placed by clicks: {', '.join(placed)}")
        check(len(placed) == 3, f"level 1 finished after {placed}")

        x.wait_for_saved("level-01", "level-02")
        x.close_game()


if __name__ == "__main__":
    main(test)
