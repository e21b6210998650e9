"""Level 2 played to the end in the real window with the keyboard alone: the first Tab shows
the focus ring, Tab moves it, Return lifts the focused picture and Return on its silhouette
sends it home. No mouse button is pressed. A screenshot shows the ring around the focused
picture. At the end the focus is on the overlay's buttons and Return on "next" opens level 3;
everything is saved."""

import time

from xsession import TestFailure, XSession, check, element, main


def focused(view):
    for entry in view["elements"]:
        if entry.get("focused"):
            return entry
    return None


def test(binary, out_dir):
    with XSession(binary, out_dir) as x:
        x.start_game("--unlock-all", "--level", "2")
        first = x.wait_for("level 2", lambda v: v["screen"] == "level" and v["level"] ==
                           "level-02" and element(v, "picture", state="resting") and v)
        # Without a window manager the keys go to the window under the pointer; it only hovers.
        check(first is not None, "no level view")
        x.mouse_to((5, 5))

        def focus_now():
            view = x.dump()
            now = focused(view) if view else None
            return (now["kind"], now["name"]) if now else None, now

        def tab_to(kind, name, state=None):
            for _ in range(30):
                key, now = focus_now()
                if now and now["kind"] == kind and now["name"] == name and \
                        (state is None or now["state"] == state):
                    # Only a focus that stays put is pressed: a key still on its way would
                    # move it on after the view was read.
                    time.sleep(0.3)
                    if focus_now()[0] == key:
                        return now
                    continue
                x.key("Tab")
                # The next Tab only once the game has shown where this one went: on a loaded
                # machine a Tab sent before the view caught up would move the focus past the
                # element looked for.
                deadline = time.monotonic() + 10
                while focus_now()[0] == key and time.monotonic() < deadline:
                    time.sleep(0.02)
            raise TestFailure(f"Tab never reached the {kind} {name}: {x.dump()}")

        x.key("Tab")
        x.wait_for("the focus ring to show", focused)
        placed = []
        shot_taken = False
        while True:
            picture, _ = x.next_picture()
            if picture is None:
                break
            name = picture["name"]
            ring_on = tab_to("picture", name)
            if not shot_taken:
                shot = x.screenshot("keys-focus-ring.png")
                rx, ry, rw, rh = ring_on["rect"]
                # The ring stands just outside the picture's rectangle: white with a dark edge.
                band = [shot.pixel(rx - dx, ry + rh / 2) for dx in range(1, 30)]
                check(any(min(p) > 235 for p in band) and any(max(p) < 80 for p in band),
                      f"no white ring with a dark edge left of the focused {name}: {band}")
                shot_taken = True
            x.key("Return")
            x.wait_for(f"{name} to be lifted", lambda v: element(v, "picture", name, "lifted"))
            tab_to("silhouette", name)
            x.wait_for(f"the {name} silhouette to glow under the focus",
                       lambda v: (element(v, "silhouette", name) or {}).get("glowing"))
            x.key("Return")
            x.wait_for(f"the {name} silhouette to be placed",
                       lambda v: element(v, "silhouette", name, "placed"))
            placed.append(name)
        print(f"placed by keys: {', '.join(placed)}")
        check(len(placed) >= 3, f"level 2 finished after {placed}")

        x.wait_for("the focus on the overlay's buttons",
                   lambda v: (focused(v) or {}).get("kind") == "button" and
                   element(v, "button", "Next", "ready"), timeout=10)
        tab_to("button", "Next")
        x.screenshot("keys-level-finished.png")
        x.key("Return")
        x.wait_for("level 3", lambda v: v["screen"] == "level" and v["level"] == "level-03")
        x.wait_for_saved("level-02", "level-03")
        x.close_game()


if __name__ == "__main__":
    main(test)
