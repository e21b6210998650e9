"""Input that comes fast is never lost or left waiting: on level 1 a real mouse drags a picture
in bursts of motion sent back to back and lets it go right after the last motion (often while
the game is drawing and sending the frame of that motion to the X server, which reads the
display's events into its own queue), and clicks a picture and then its silhouette right after
a burst of motion over each. Every release must leave the picture no longer dragged, the click on
the picture lift it and the click on its silhouette send it there, each within a moment and
with the mouse left still (nothing else comes to wake the game). On SDL's software renderer and on the GL path, in a landscape
and a portrait window; a screenshot after the last release of each to look at."""

import math
import time

from xsession import XSession, centre, check, element, main

SHAPES = [("1280x800", "software"), ("720x1280", "software"), ("1280x800", "accelerated")]
# Drags per window: each lets go at a different moment of the frame being drawn.
DRAGS = 8
# How long the game may take to answer a release or a click, with nothing else happening: many
# frames, even under the sanitizers, and well within the second after which a still window
# rests (and then reads the display again, which would hide a release left unread).
ANSWER_SECONDS = 0.5


def burst(x, points, then=()):
    """Moves the mouse through `points` in one xdotool call (the motions follow each other as
    fast as the X server takes them), followed by the xdotool commands in `then`."""
    command = ["xdotool"]
    for point in points:
        command += ["mousemove", "--window", x.window, str(round(point[0])), str(round(point[1]))]
    x.run(*command, *then)


def circle(at, count, radius=40, turn=0.0):
    """`count` points around a circle through `at`."""
    return [(at[0] + radius * math.cos(turn + i * 0.4) - radius,
             at[1] + radius * math.sin(turn + i * 0.4)) for i in range(count)]


def answered(x, what, predicate):
    deadline = time.monotonic() + ANSWER_SECONDS
    view = None
    while time.monotonic() < deadline:
        view = x.dump()
        if view is not None and predicate(view):
            return view
        time.sleep(0.02)
    check(False, f"{what} was not answered within {ANSWER_SECONDS} s with the mouse still; "
                 f"the UI dump was: {view}")


def fast_drags(x, label):
    for drag in range(DRAGS):
        picture, _ = x.next_picture()
        check(picture is not None, f"{label}: level 1 has no resting picture for drag {drag}")
        name = picture["name"]
        start = centre(picture["rect"])
        x.mouse_to(start)
        x.run("xdotool", "mousedown", "1")
        # Bursts of motion, and the release a moment after the last one (each drag another
        # moment, so that some come while the frame of that motion is drawn and sent), or in
        # the same call right behind it.
        for length in (4, 12, 3 + drag):
            burst(x, circle(start, length, turn=drag))
        if drag % 4 == 3:
            burst(x, circle(start, 6 + drag, turn=-drag) + [start], then=["mouseup", "1"])
        else:
            burst(x, circle(start, 6 + drag, turn=-drag) + [start])
            time.sleep(drag * 0.002)
            x.run("xdotool", "mouseup", "1")
        answered(x, f"{label}: the release of {name} after drag {drag}",
                 lambda v: element(v, "picture", name, "dragging") is None)
    x.screenshot(f"bursts-{label}-released.png")


def taps_after_motion(x, label):
    picture, view = x.next_picture()
    check(picture is not None, f"{label}: level 1 has no resting picture to tap")
    name = picture["name"]
    silhouette = element(view, "silhouette", name, "waiting")
    check(silhouette is not None, f"{label}: no waiting silhouette for {name}")
    at = centre(picture["rect"])
    burst(x, circle(at, 20) + [at], then=["click", "1"])
    answered(x, f"{label}: a click on {name} right after motion",
             lambda v: element(v, "picture", name, "lifted"))
    target = centre(silhouette["rect"])
    burst(x, circle(target, 20) + [target], then=["click", "1"])
    # The picture leaves for its silhouette at once, and lands there after its flight.
    answered(x, f"{label}: a click on the {name} silhouette right after motion",
             lambda v: element(v, "picture", name, "lifted") is None)
    x.wait_for(f"{label}: the {name} silhouette to be placed",
               lambda v: element(v, "silhouette", name, "placed"))
    x.screenshot(f"bursts-{label}-placed.png")


def test(binary, out_dir):
    for size, renderer in SHAPES:
        label = f"{renderer}-{size}"
        with XSession(binary, out_dir) as x:
            x.start_game("--level", "1", "--size", size, "--renderer", renderer)
            x.wait_for("level 1", lambda v: v["screen"] == "level" and
                       element(v, "picture", state="resting"))
            fast_drags(x, label)
            taps_after_motion(x, label)
            x.close_game()


if __name__ == "__main__":
    main(test)
