"""The real game in a real X window, for the end-to-end tests.

An XSession starts a virtual display of its own (Xvfb picks a free display number and reports
it), runs the game binary on it with a fresh data folder and a UI dump, and drives it with a
real mouse and keyboard through xdotool: the same X events a player's hands make reach SDL, the event
system and the game. It reads the game's UI dump (the JSON file of the open screen and the
rectangles of its buttons, pictures, slots and silhouettes in window pixels) and takes
screenshots of the window with xwd, read here without any imaging library.

Use it as a context manager: leaving the block, even through a failure, ends the game and the
display. Both also die with the test process if it is killed (a ctest timeout), so that no
display is left behind.
"""

import ctypes
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Runs in the child between fork and exec.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def centre(rect):
    x, y, w, h = rect
    return (x + w / 2, y + h / 2)


class Screenshot:
    """The pixels of a window: width, height and rows of (r, g, b) tuples, top row first."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def pixel(self, x, y):
        return self.rows[int(y)][int(x)]

    def distinct_colours(self):
        return len({p for row in self.rows for p in row})

    def share(self, predicate, rect):
        """The fraction of the pixels in rect (x, y, w, h) for which predicate holds."""
        x0, y0 = max(0, int(rect[0])), max(0, int(rect[1]))
        x1 = min(self.width, int(rect[0] + rect[2]))
        y1 = min(self.height, int(rect[1] + rect[3]))
        pixels = [self.rows[y][x] for y in range(y0, y1) for x in range(x0, x1)]
        return sum(1 for p in pixels if predicate(p)) / max(1, len(pixels))

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))

    @staticmethod
    def from_xwd(data):
        """Reads a TrueColor ZPixmap dump as xwd writes it (24 or 32 bits per pixel)."""
        fields = struct.unpack(">25I", data[:100])
        header_size, _, pixmap_format, _, width, height = fields[:6]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        red_mask, green_mask, blue_mask = fields[14:17]
        colours = fields[19]
        check(pixmap_format == 2 and bits_per_pixel in (24, 32),
              f"unexpected xwd format {pixmap_format} with {bits_per_pixel} bits per pixel")
        offset = header_size + 12 * colours
        step = bits_per_pixel // 8
        order = "big" if byte_order == 1 else "little"

        def channel(value, mask):
            shift = (mask & -mask).bit_length() - 1
            return ((value & mask) >> shift) * 255 // (mask >> shift)

        rows = []
        for y in range(height):
            line = data[offset + y * bytes_per_line:offset + y * bytes_per_line + width * step]
            row = []
            for x in range(0, width * step, step):
                value = int.from_bytes(line[x:x + step], order)
                row.append((channel(value, red_mask), channel(value, green_mask),
                            channel(value, blue_mask)))
            rows.append(row)
        return Screenshot(width, height, rows)


class XSession:
    def __init__(self, game, out_dir, screen="1280x1024x24"):
        self.game_binary = game
        self.out_dir = out_dir
        self.screen = screen
        self.xvfb = None
        self.game = None
        self.display = None
        self.window = None
        self.work = tempfile.mkdtemp(prefix="tandora-e2e-")
        self.data_dir = os.path.join(self.work, "data")
        self.dump_file = os.path.join(self.work, "ui.json")
        self.log_file = os.path.join(self.work, "game.log")
        os.makedirs(self.data_dir)
        os.makedirs(out_dir, exist_ok=True)

    # ---- Display and game

    def __enter__(self):
        for tool in ("Xvfb", "xdotool", "xwd"):
            check(shutil.which(tool) is not None,
                  f"{tool} is not installed: run scripts/setup, which installs it")
        read_end, write_end = os.pipe()
        # On a loaded machine xdotool's press and release of one key can come far apart, and
        # the server's autorepeat would turn one Tab into two: a minute's delay keeps every
        # key press a single one, as the tests mean it.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten",
             "tcp", "-ardelay", "60000"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                byte = reader.read(1)
                if not byte:
                    break
                number += byte
        check(number.strip().isdigit(), "Xvfb did not start (no display number reported)")
        self.display = ":" + number.strip().decode()
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None and os.path.exists(self.log_file):
            with open(self.log_file, encoding="utf-8", errors="replace") as log:
                sys.stderr.write("---- game output\n" + log.read())
        for process in (self.game, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def start_game(self, *args):
        with open(self.log_file, "wb") as log:
            self.game = subprocess.Popen(
                [self.game_binary, "--data-dir", self.data_dir, "--ui-dump", self.dump_file,
                 *args],
                env=self.env(), stdout=log, stderr=subprocess.STDOUT,
                preexec_fn=_die_with_parent)
        # xdotool search --sync would wait for ever if the game exited before showing a window.
        # SDL may replace its first window when it makes the renderer, so the window is looked
        # for once the game has run a frame (its UI dump is written), in the window that stays.
        deadline = time.monotonic() + 20
        while self.window is None:
            if self.game.poll() is not None:
                raise TestFailure(f"the game exited with code {self.game.returncode} before "
                                  "opening its window")
            check(time.monotonic() < deadline, "the game opened no window within 20 s")
            if self.dump() is None:
                time.sleep(0.05)
                continue
            found = subprocess.run(["xdotool", "search", "--name", "^Tandora$"], env=self.env(),
                                   capture_output=True, timeout=10).stdout.split()
            if found:
                self.window = found[0].decode()
            else:
                time.sleep(0.1)

    def stop_game(self, timeout=10):
        """Asks the game to quit as the window's close would (SIGTERM becomes SDL's quit) and
        returns its exit code."""
        self.game.send_signal(signal.SIGTERM)
        try:
            return self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure(f"the game did not quit within {timeout} s of being closed")

    def next_picture(self):
        """Waits for a resting picture to play and returns (picture, view), or (None, view)
        once the level-finished screen opens."""
        view = self.wait_for("a resting picture, or the level-finished screen",
                             lambda v: v if v["screen"] == "level-finished" or
                             element(v, "picture", state="resting") else None)
        if view["screen"] == "level-finished":
            return None, view
        return element(view, "picture", state="resting"), view

    def wait_for_saved(self, done, opened, timeout=5):
        """Waits until prefs.json holds level `done` as completed and level `opened` as
        current (the names the levels are saved under), and returns its content."""
        def saved(_):
            prefs = self.prefs()
            levels = (prefs or {}).get("int", {})
            return prefs if levels.get(done) == 3 and levels.get(opened) == 2 else None

        return self.wait_for(f"prefs.json to record {done} as done and {opened} as open", saved,
                             timeout=timeout)

    def close_game(self):
        """Closes the game as the window's close would and checks that it exited cleanly."""
        code = self.stop_game()
        check(code == 0, f"the game exited with code {code} when closed")

    def run(self, *command, timeout=10):
        if self.game is not None and self.game.poll() is not None:
            raise TestFailure(f"the game exited early with code {self.game.returncode}")
        try:
            result = subprocess.run(command, env=self.env(), capture_output=True,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure(f"{' '.join(command)} did not finish within {timeout} s")
        check(result.returncode == 0,
              f"{' '.join(command)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode()

    # ---- The game's state

    def dump(self):
        """The UI dump as it stands, or None before the game first wrote it."""
        try:
            with open(self.dump_file, encoding="utf-8") as view:
                return json.load(view)
        except (FileNotFoundError, json.JSONDecodeError):
            return None

    def wait_for(self, what, predicate, timeout=20):
        """Polls the UI dump until predicate(dump) returns something true, and returns that."""
        deadline = time.monotonic() + timeout
        view = None
        while time.monotonic() < deadline:
            if self.game.poll() is not None:
                raise TestFailure(
                    f"the game exited with code {self.game.returncode} while waiting for {what}")
            view = self.dump()
            if view is not None:
                found = predicate(view)
                if found:
                    return found
            time.sleep(0.05)
        raise TestFailure(f"timed out waiting for {what}; the UI dump was:\n"
                          f"{json.dumps(view, indent=1)}")

    def prefs(self):
        try:
            with open(os.path.join(self.data_dir, "prefs.json"), encoding="utf-8") as prefs:
                return json.load(prefs)
        except (FileNotFoundError, json.JSONDecodeError):
            return None

    # ---- The mouse and the screen

    def mouse_to(self, point):
        self.run("xdotool", "mousemove", "--window", self.window, str(round(point[0])),
                 str(round(point[1])))

    def press(self, point):
        self.mouse_to(point)
        time.sleep(0.05)
        self.run("xdotool", "mousedown", "1")

    def move(self, start, end, steps=12):
        """Moves the held mouse from start to end in steps, at about 60 moves a second."""
        for i in range(1, steps + 1):
            t = i / steps
            self.mouse_to((start[0] + (end[0] - start[0]) * t,
                           start[1] + (end[1] - start[1]) * t))
            time.sleep(0.016)

    def release(self):
        time.sleep(0.05)
        self.run("xdotool", "mouseup", "1")

    def drag(self, start, end, steps=12):
        self.press(start)
        self.move(start, end, steps)
        self.release()

    def click(self, point):
        """A real click: the mouse moves there, then the button goes down and up in place."""
        self.mouse_to(point)
        time.sleep(0.05)
        self.run("xdotool", "click", "1")

    def key(self, name):
        """A real key press and release (an xdotool key name such as Tab, shift+Tab, Return or
        space). Without a window manager the keyboard goes to the window under the pointer,
        so keep the mouse over the window."""
        self.run("xdotool", "key", name)
        time.sleep(0.03)

    def tap(self, point):
        self.press(point)
        self.release()

    def play_level(self):
        """Drags each resting picture onto the waiting silhouette of its name until the
        level-finished screen opens; returns the names placed, in order."""
        def next_move(v):
            if v["screen"] == "level-finished":
                return v
            for picture in v["elements"]:
                if picture["kind"] == "picture" and picture["state"] == "resting":
                    silhouette = element(v, "silhouette", picture["name"], "waiting")
                    if silhouette:
                        return v, picture, silhouette
            return None

        placed = []
        while True:
            found = self.wait_for("a picture to drag, or the level-finished screen", next_move)
            if isinstance(found, dict):
                return placed
            _, picture, silhouette = found
            name = picture["name"]
            check(name not in placed, f"{name} is offered again after it was placed")
            self.drag(centre(picture["rect"]), centre(silhouette["rect"]))
            self.wait_for(f"the {name} silhouette to be placed",
                          lambda v, n=name: element(v, "silhouette", n, "placed"))
            placed.append(name)

    def screenshot(self, name):
        """The window's pixels as the X server shows them, also written to out_dir/name."""
        # A window the X server has only just mapped can refuse its first xwd.
        for attempt in range(10):
            done = subprocess.run(["xwd", "-silent", "-id", self.window], env=self.env(),
                                  capture_output=True, timeout=20)
            if done.returncode == 0 or attempt == 9:
                break
            time.sleep(0.2)
        check(done.returncode == 0, f"xwd could not read the window: {done.stderr!r}")
        data = done.stdout
        shot = Screenshot.from_xwd(data)
        path = os.path.join(self.out_dir, name)
        shot.save_png(path)
        print(f"screenshot: {path}")
        return shot

    def screenshot_when(self, name, predicate, timeout=10):
        """The first screenshot for which predicate(shot) holds, else the last one taken: the
        game writes its UI dump just before presenting the frame the dump describes, so the
        window may still show the frame before for a moment."""
        deadline = time.monotonic() + timeout
        shot = self.screenshot(name)
        while not predicate(shot) and time.monotonic() < deadline:
            time.sleep(0.05)
            shot = self.screenshot(name)
        return shot


def element(view, kind, name=None, state=None):
    """The first element of the dump of that kind (and name, and state), or None."""
    for entry in view["elements"]:
        if entry["kind"] == kind and name in (None, entry["name"]) and \
                state in (None, entry["state"]):
            return entry
    return None


def main(test):
    """Runs test(game_binary, out_dir) and turns a TestFailure into a failing exit code."""
    if len(sys.argv) != 3:
        sys.stderr.write(f"usage: {sys.argv[0]} TANDORA_BINARY OUT_DIR\n")
        sys.exit(2)
    try:
        test(sys.argv[1], sys.argv[2])
    except TestFailure as failure:
        sys.stderr.write(f"FAILED: {failure}\n")
        sys.exit(1)
    print("passed")
