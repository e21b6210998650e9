"""The music muted in the real window with a real mouse, as a parent would: the map's settings
button opens the settings, a click on the music's speaker mutes it, the close button closes
them and saves, and after the game is closed and started again the settings still show the
music muted."""

from xsession import TestFailure, XSession, centre, check, element, main


def open_settings(x):
    # A window just shown may miss the very first click, as a person would see and click again.
    for attempt in range(3):
        button = x.wait_for("the map's settings button",
                            lambda v: v["screen"] == "map" and element(v, "button", "Settings"))
        x.tap(centre(button["rect"]))
        try:
            return x.wait_for("the settings", lambda v: v["screen"] == "settings" and
                              element(v, "toggle", "Music"), timeout=5)
        except TestFailure:
            if attempt == 2:
                raise
            print("the settings did not open; clicking again")


def test(binary, out_dir):
    with XSession(binary, out_dir) as x:
        x.start_game()
        toggle = open_settings(x)
        check(toggle["state"] == "sounding", f"the music starts muted: {toggle}")
        x.tap(centre(toggle["rect"]))
        x.wait_for("the music to be muted", lambda v: element(v, "toggle", "Music", "muted"))
        slider = x.wait_for("the music slider", lambda v: element(v, "slider", "Music"))
        check(slider["value"] == 0, f"muting left the slider at {slider['value']}")
        x.screenshot("settings-muted.png")
        close = x.wait_for("the settings' close button", lambda v: element(v, "button", "Close"))
        x.tap(centre(close["rect"]))
        x.wait_for("the map", lambda v: v["screen"] == "map")
        x.wait_for("prefs.json to hold the muted music",
                   lambda v: (x.prefs() or {}).get("float", {}).get("music_volume") == 0,
                   timeout=5)
        code = x.stop_game()
        check(code == 0, f"the game exited with code {code} when closed")

        x.window = None
        x.start_game()
        toggle = open_settings(x)
        check(toggle["state"] == "muted", f"after a restart the music is {toggle['state']}")
        slider = element(x.dump(), "slider", "Music")
        check(slider is not None and slider["value"] == 0, f"after a restart: {slider}")
        code = x.stop_game()
        check(code == 0, f"the game exited with code {code} when closed")
        music = (x.prefs() or {}).get("float", {}).get("music_volume")
        check(music == 0, f"prefs.json holds the music volume {music}")


if __name__ == "__main__":
    main(test)
