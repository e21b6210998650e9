"""The game installed as a desktop program, as a parent would get it: `cmake --install` into a
fresh prefix gives the program, its data, a launcher, the AppStream metainfo and the icons;
the launcher and the metainfo pass the freedesktop validators; the installed tree, moved
elsewhere and started from an unrelated folder, plays from its own data and saves progress in
the per-user data folder, never in the prefix; without its data it says what is missing
instead of reading the build tree; and its window carries the game's name, class and icon."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

from xsession import TestFailure, XSession, check

ICON_SIDES = (16, 24, 32, 48, 64, 128, 256, 512)
WINDOW_ICON_SIDE = 128


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)
    return result.returncode, (result.stdout + result.stderr).strip()


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    check(header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    return struct.unpack(">II", header[16:24])


def install(cmake, build, prefix):
    code, output = run([cmake, "--install", build, "--prefix", prefix])
    check(code == 0, f"cmake --install failed:\n{output}")


def check_tree(prefix, app_id):
    share = os.path.join(prefix, "share")
    expected = [
        "bin/tandora",
        "share/tandora/content/levels.json",
        "share/tandora/content/layouts.json",
        "share/tandora/pictures/LICENSE",
        "share/tandora/pictures/puzzle-piece.svg",
        "share/tandora/sounds/music.wav",
        "share/tandora/fonts/Comfortaa-Regular.ttf",
        "share/tandora/fonts/LICENSE",
        f"share/tandora/icons/{WINDOW_ICON_SIDE}.png",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        f"share/icons/hicolor/scalable/apps/{app_id}.svg",
        "share/doc/tandora/CREDITS",
        "share/doc/tandora/LICENSE.pictures",
        "share/doc/tandora/LICENSE.font",
    ]
    missing = [path for path in expected if not os.path.isfile(os.path.join(prefix, path))]
    check(not missing, f"the install lacks {missing}")
    check(os.access(os.path.join(prefix, "bin/tandora"), os.X_OK), "bin/tandora is not a program")
    for side in ICON_SIDES:
        icon = os.path.join(share, f"icons/hicolor/{side}x{side}/apps/{app_id}.png")
        check(os.path.isfile(icon), f"no {side} px icon: {icon}")
        check(png_size(icon) == (side, side), f"{icon} is {png_size(icon)}, not {side}x{side}")

    launcher = os.path.join(share, "applications", f"{app_id}.desktop")
    code, output = run(["desktop-file-validate", launcher])
    check(code == 0 and not output, f"desktop-file-validate {launcher}:\n{output}")
    with open(launcher, encoding="utf-8") as entry:
        keys = dict(line.strip().split("=", 1) for line in entry if "=" in line)
    categories = keys.get("Categories", "").split(";")
    check("Game" in categories and "KidsGame" in categories,
          f"the launcher's categories are {categories}, not Game and KidsGame")
    check(keys.get("Exec") == "tandora" and keys.get("Icon") == app_id,
          f"the launcher starts {keys.get('Exec')} with the icon {keys.get('Icon')}")

    metainfo = os.path.join(share, "metainfo", f"{app_id}.metainfo.xml")
    code, output = run(["appstreamcli", "validate", "--no-net", "--strict", metainfo])
    check(code == 0, f"appstreamcli validate {metainfo}:\n{output}")
    code, output = run(["appstreamcli", "validate-tree", "--no-net", prefix])
    check(code == 0, f"appstreamcli validate-tree {prefix}:\n{output}")
    with open(metainfo, encoding="utf-8") as xml:
        text = xml.read()
    for part in ("<description>", "<screenshot", '<content_rating type="oars-1.1"',
                 f"<launchable type=\"desktop-id\">{app_id}.desktop</launchable>"):
        check(part in text, f"the metainfo has no {part}")
    print(f"installed and validated: {launcher}, {metainfo}")


def check_moved_tree_plays(prefix, work, build):
    """Moves the installed tree, starts it from an unrelated folder and plays level 1."""
    moved = os.path.join(work, "moved")
    shutil.move(prefix, moved)
    home = os.path.join(work, "home")
    elsewhere = os.path.join(work, "elsewhere")
    os.makedirs(elsewhere)
    env = {key: value for key, value in os.environ.items() if not key.startswith("XDG_")}
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"))
    shot = os.path.join(elsewhere, "level-1-won.png")
    code, output = run([os.path.join(moved, "bin/tandora"), "--headless", "--level", "1",
                        "--autoplay", "--frames", "900", "--screenshot", shot],
                       cwd=elsewhere, env=env)
    check(code == 0, f"the moved install did not run (exit code {code}):\n{output}")
    check(png_size(shot) == (1920, 1080), f"the screenshot is {png_size(shot)}")

    prefs = os.path.join(home, "data", "Tandora", "tandora", "prefs.json")
    check(os.path.isfile(prefs), f"no saved progress in the per-user data folder: {prefs}")
    with open(prefs, encoding="utf-8") as saved:
        check('"level-01": 3' in saved.read(), f"level 1 is not saved as done in {prefs}")
    stray = [os.path.join(root, name) for tree in (moved, elsewhere)
             for root, _, names in os.walk(tree) for name in names if name.startswith("prefs")]
    check(not stray, f"saved progress written outside the per-user data folder: {stray}")
    print(f"the moved install played level 1 and saved it in {prefs}")

    # Without its data the program says so, and does not fall back on the build tree's.
    shutil.rmtree(os.path.join(moved, "share", "tandora", "content"))
    code, output = run([os.path.join(moved, "bin/tandora"), "--headless"], cwd=elsewhere,
                       env=env)
    check(code != 0, "the install ran without its content: it read data from elsewhere")
    data = os.path.join(moved, "share", "tandora", "content")
    check(data in output and build not in output,
          f"the error does not name the install's own data folder {data}:\n{output}")
    print(f"without its content the install says: {output}")
    return moved


def check_window(program, out_dir, app_id):
    with XSession(program, out_dir) as x:
        x.start_game()  # found by its title, "Tandora"
        props = x.run("xprop", "-id", x.window, "WM_CLASS", "_NET_WM_ICON", timeout=20)
        check(f'WM_CLASS(STRING) = "{app_id}", "{app_id}"' in props,
              f"the window's class is not {app_id}:\n{props[:300]}")
        check(f"Icon ({WINDOW_ICON_SIDE} x {WINDOW_ICON_SIDE})" in props,
              f"the window has no {WINDOW_ICON_SIDE} px icon:\n{props[:300]}")
        x.screenshot("installed-window.png")
        code = x.stop_game()
        check(code == 0, f"the installed game exited with code {code} when closed")
    print(f"the window is called Tandora, of class {app_id}, with the game's icon")


def main():
    if len(sys.argv) != 5:
        sys.stderr.write(f"usage: {sys.argv[0]} CMAKE BUILD_DIR OUT_DIR APP_ID\n")
        sys.exit(2)
    cmake, build, out_dir, app_id = sys.argv[1:]
    for tool in ("desktop-file-validate", "appstreamcli", "xprop"):
        if shutil.which(tool) is None:
            sys.stderr.write(f"FAILED: {tool} is not installed: run scripts/setup\n")
            sys.exit(1)
    work = tempfile.mkdtemp(prefix="tandora-install-")
    try:
        prefix = os.path.join(work, "prefix")
        install(cmake, build, prefix)
        check_tree(prefix, app_id)
        moved = check_moved_tree_plays(prefix, work, os.path.realpath(build))
        shutil.rmtree(moved)
        install(cmake, build, prefix)
        check_window(os.path.join(prefix, "bin", "tandora"), out_dir, app_id)
    except TestFailure as failure:
        sys.stderr.write(f"FAILED: {failure}\n")
        sys.exit(1)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("passed")


if __name__ == "__main__":
    main()
