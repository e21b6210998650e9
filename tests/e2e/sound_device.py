"""The game's sounds reach SDL's own sound device in the real window, on both paths (the device
opens on the start-up thread while the content is read): SDL's disk driver writes what the
device plays to a file, read here as the device's frames (two float channels). On a level opened with --level 1 the music plays from its first frames. With the
music muted in the saved settings the map is silent until a tap on its settings button, whose
click is then heard."""

import json
import os
import struct
import time

from xsession import XSession, centre, check, element, main

PATHS = ["software", "accelerated"]


def loudest(path, start=0):
    """The largest sample the device played from byte `start` of its file on."""
    with open(path, "rb") as played:
        played.seek(start)
        data = played.read()
    count = len(data) // 4
    return max((abs(v) for v in struct.unpack(f"<{count}f", data[:count * 4])), default=0.0)


def played_bytes(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def start(x, path, played, *args):
    os.environ["SDL_AUDIODRIVER"] = "disk"
    os.environ["SDL_DISKAUDIOFILE"] = played
    x.start_game("--renderer", path, *args)


def test(binary, out_dir):
    for path in PATHS:
        with XSession(binary, out_dir) as x:
            played = os.path.join(x.work, "played.raw")
            start(x, path, played, "--level", "1")
            x.wait_for("level 1", lambda v: v["screen"] == "level")
            deadline = time.monotonic() + 10
            while loudest(played) < 0.01 and time.monotonic() < deadline:
                time.sleep(0.1)
            music = loudest(played)
            print(f"{path}: --level 1 plays its music up to {music:.3f}")
            check(music >= 0.01, f"{path}: --level 1 played no music ({music})")
            x.close_game()

        with XSession(binary, out_dir) as x:
            with open(os.path.join(x.data_dir, "prefs.json"), "w") as prefs:
                json.dump({"int": {}, "float": {"music_volume": 0.0}, "text": {}}, prefs)
            played = os.path.join(x.work, "played.raw")
            start(x, path, played)
            button = x.wait_for("the map's settings button",
                                lambda v: v["screen"] == "map" and element(v, "button", "Settings"))
            # The device has played a while of the map before the tap.
            deadline = time.monotonic() + 10
            while played_bytes(played) < 64 * 1024 and time.monotonic() < deadline:
                time.sleep(0.1)
            before = played_bytes(played)
            silence = loudest(played)
            check(before > 0, f"{path}: the sound device played nothing on the map")
            check(silence < 0.001, f"{path}: the muted map is not silent ({silence})")
            x.tap(centre(button["rect"]))
            x.wait_for("the settings", lambda v: v["screen"] == "settings")
            deadline = time.monotonic() + 10
            while loudest(played, before) < 0.01 and time.monotonic() < deadline:
                time.sleep(0.1)
            click = loudest(played, before)
            print(f"{path}: the settings button's click plays up to {click:.3f}")
            check(click >= 0.01, f"{path}: the tap on the map's settings button was not heard")
            x.close_game()


if __name__ == "__main__":
    main(test)
