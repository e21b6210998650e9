"""On the GL path (--renderer accelerated; TANDORA_E2E_RENDERER names another) a picture
dragged on level 1 is drawn and sent to the X server in part, frame by frame, while it is
lifted, carried over the scene and back, and let go in its place: once it has settled it must
show what a whole redraw shows, pixel for pixel (within two levels of colour), in a landscape
and a portrait window, and the run's figures must show frames presented in part."""

from gl_partial_redraw import each_shape, same_after_whole_redraw
from xsession import centre, check, element, main


def drag_aside_and_back(x, name, path="gl", settles=False):
    """Lifts the first resting picture, carries it up and aside over the scene (a screenshot
    there, to look at) and back to its place, where it is let go, and compares the settled
    window with a whole redraw. With `settles`, the picture's raster may be made again at its
    exact size on the next drawn frame, the whole redraw's, so its slot and its silhouette (who
    share that raster) are left out."""
    picture, view = x.next_picture()
    check(picture is not None, f"level 1 shows no resting picture at {name}")
    start = centre(picture["rect"])
    aside = (start[0] + 80, start[1] - 100)
    x.press(start)
    x.move(start, aside, steps=15)
    x.screenshot(f"{path}-{name}-moving.png")
    x.move(aside, start, steps=15)
    x.release()
    # The game's own word that the picture is back in its slot: on a loaded machine a frame
    # that takes longer than the half second between two captures leaves a window that only
    # looks still, and a release not answered shows here by name.
    x.wait_for(f"the {picture['name']} picture to rest in its slot at {name}",
               lambda v: element(v, "picture", picture["name"], "resting"))
    left_out = []
    if settles:
        silhouette = element(view, "silhouette", picture["name"])
        left_out = [widened(e["rect"]) for e in (picture, silhouette) if e]
    same_after_whole_redraw(x, name, left_out, path=path)


def widened(rect, by=0.25):
    """A rectangle (x, y, w, h) grown on every side by `by` of its size, as ints."""
    x0, y0, w, h = rect
    return (int(x0 - by * w), int(y0 - by * h), int((1 + 2 * by) * w) + 1,
            int((1 + 2 * by) * h) + 1)


def test(binary, out_dir):
    for x, name in each_shape(binary, out_dir, "level", "--level", "1"):
        drag_aside_and_back(x, name)


if __name__ == "__main__":
    main(test)
