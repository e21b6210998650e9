"""On SDL's software renderer a picture dragged on level 1 is redrawn and sent to the X server
in parts, often two far apart (the picture where it was and where it is, and the silhouette
that answers it across the window). Held still in the middle of the drag, and again once let
go back in its place, the window must show what a whole redraw shows, pixel for pixel (within
two levels of colour; while it is held, the lifted picture is blended from one picture of its
light, shadows and itself, within a few levels of those drawn one by one, as a whole redraw
may draw them), over window shapes from wide to portrait, and the run's figures must show
frames presented in part."""

from gl_partial_redraw import each_shape, same_after_whole_redraw
from xsession import centre, check, main

SHAPES = [("", "1280x800"), ("portrait-", "720x1280"), ("square-", "900x900"),
          ("wide-", "1600x740"), ("tall-", "600x1100")]

# SDL rounds each of the lifted picture's layers down as it blends them one by one.
HeldTolerance = 10


def test(binary, out_dir):
    for x, name in each_shape(binary, out_dir, "level-drag", "--level", "1",
                              renderer="software", shapes=SHAPES):
        picture, _ = x.next_picture()
        check(picture is not None, f"level 1 shows no resting picture at {name}")
        start = centre(picture["rect"])
        # Up and aside over the scene, held there, then back to its place, where it is let go.
        aside = (start[0] + 80, start[1] - 100)
        x.press(start)
        x.move(start, aside, steps=15)
        x.screenshot(f"software-{name}-moving.png")
        same_after_whole_redraw(x, f"{name}-held", (0, 0, 0, 0), path="software",
                                tolerance=HeldTolerance)
        x.move(aside, start, steps=15)
        x.release()
        same_after_whole_redraw(x, name, (0, 0, 0, 0), path="software")


if __name__ == "__main__":
    main(test)
