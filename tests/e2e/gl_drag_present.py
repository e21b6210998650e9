"""On the GL path (--renderer accelerated; TANDORA_E2E_RENDERER names another) a picture
dragged on level 1 is drawn and sent to the X server in part, frame by frame, while it is
lifted, carried over the scene and back, and let go in its place: once it has settled it must
show what a whole redraw shows, pixel for pixel (within two levels of colour), in a landscape
and a portrait window, and the run's figures must show frames presented in part."""

import json
import os
import time

from gl_partial_redraw import same_after_whole_redraw
from xsession import XSession, centre, check, main

SHAPES = [("level", "1280x800"), ("portrait-level", "720x1280")]


def test(binary, out_dir):
    renderer = os.environ.get("TANDORA_E2E_RENDERER", "accelerated")
    for name, size in SHAPES:
        with XSession(binary, out_dir) as x:
            stats = os.path.join(x.work, "stats.json")
            x.start_game("--renderer", renderer, "--size", size, "--level", "1", "--stats",
                         stats)
            picture, _ = x.next_picture()
            check(picture is not None, f"level 1 shows no resting picture at {name}")
            start = centre(picture["rect"])
            # Up and aside over the scene, and back to its place, where it is let go.
            aside = (start[0] + 80, start[1] - 100)
            x.press(start)
            x.move(start, aside, steps=15)
            x.move(aside, start, steps=15)
            x.release()
            same_after_whole_redraw(x, name, (0, 0, 0, 0))
            x.close_game()
            with open(stats) as written:
                frames = json.load(written)["frames"]
            check(frames["presentedInPart"] > 0,
                  f"at {name} no frame of {frames['presented']} was presented in part")
            print(f"{name}: {frames['presentedInPart']} of {frames['presented']} frames "
                  "presented in part")


if __name__ == "__main__":
    main(test)
