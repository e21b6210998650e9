"""On SDL's software renderer a picture dragged on level 1 is redrawn and sent to the X server
in parts, often two far apart (the picture where it was and where it is, and the silhouette
that answers it across the window). Held still in the middle of the drag, and again once let
go back in its place, the window must show what a whole redraw shows, pixel for pixel (within
two levels of colour; while it is held, the lifted picture is blended from one picture of its
light, shadows and itself, within a few levels of those drawn one by one, as a whole redraw
may draw them), over window shapes from wide to portrait, and the run's figures must show
frames presented in part."""

from gl_drag_present import drag_aside_and_back
from gl_partial_redraw import each_shape
from xsession import main

SHAPES = [("", "1280x800"), ("portrait-", "720x1280"), ("square-", "900x900"),
          ("wide-", "1600x740"), ("tall-", "600x1100")]

# SDL rounds each of the lifted picture's layers down as it blends them one by one.
HeldTolerance = 10


def test(binary, out_dir):
    for x, name in each_shape(binary, out_dir, "level-drag", "--level", "1",
                              renderer="software", shapes=SHAPES):
        drag_aside_and_back(x, name, path="software", held_tolerance=HeldTolerance)


if __name__ == "__main__":
    main(test)
