"""Level 1 played to the end in the real window by clicks alone, never a drag: a click on a
resting picture lifts it (it grows and a light shines behind it), the mouse resting over its
silhouette makes that glow, and a click there sends the picture home. The screenshots of the
lifted picture and of the glow show them around the picture and the silhouette. The level
finishes and is saved as done."""

from xsession import XSession, centre, check, element, main


def brighter(pixel, than):
    return sum(pixel) > sum(than) + 30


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
            beside = (px - pw * 0.04, py + ph / 2)
            if not placed:
                background = x.screenshot("taps-resting.png").pixel(*beside)
            x.click(centre(picture["rect"]))
            x.wait_for(f"{name} to be lifted", lambda v: element(v, "picture", name, "lifted"))
            if not placed:
                # Beside the picture, left of its rectangle, the light shows against the board
                # as it was before the lift.
                shot = x.screenshot("taps-lifted.png")
                check(brighter(shot.pixel(*beside), background),
                      f"no light beside the lifted {name}: {shot.pixel(*beside)} against "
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
