"""On SDL's software renderer a picture dragged on level 1 is redrawn and sent to the X server
in parts, often two far apart (the picture where it was and where it is, and the silhouette
that answers it across the window), while it is lifted, carried over the scene and back, and
let go in its place: once it has settled the window must show what a whole redraw shows, pixel
for pixel (within two levels of colour), over window shapes from wide to portrait, and the
run's figures must show frames presented in part. It is dragged again once the window has
rested (the still scene under it is then taken from what the window shows), and once more after
the window was resized. The picture's slot and its silhouette are
left out: the window rests as soon as the picture does, and the next drawn frame, the whole
redraw's, may make the picture's raster again at its exact size (the frames drawn before decide
when), which they share. Held still mid-drag, a whole redraw may also show the lifted picture a
pixel aside, so the mid-drag window is a screenshot to look at."""

import time

from gl_drag_present import drag_aside_and_back
from gl_partial_redraw import each_shape
from xsession import main

SHAPES = [("", "1280x800"), ("portrait-", "720x1280"), ("square-", "900x900"),
          ("wide-", "1600x740"), ("tall-", "600x1100")]


def test(binary, out_dir):
    for index, (x, name) in enumerate(each_shape(binary, out_dir, "level-drag", "--level", "1",
                                                 renderer="software", shapes=SHAPES)):
        drag_aside_and_back(x, name, path="software", settles=True)
        if index < 2:
            # Landscape and portrait: the window stood still for the comparison, long enough
            # to rest.
            drag_aside_and_back(x, name + "-again", path="software", settles=True)
    for x, name in each_shape(binary, out_dir, "level-resized", "--level", "1",
                              renderer="software", shapes=SHAPES[:1]):
        drag_aside_and_back(x, name, path="software", settles=True)
        x.run("xdotool", "windowsize", "--sync", x.window, "640", "960")
        time.sleep(1.0)
        drag_aside_and_back(x, name + "-portrait", path="software", settles=True)


if __name__ == "__main__":
    main(test)
