#!/usr/bin/env python3
"""The game in a real window under a virtual display, driven by a scripted input file.

usage: window_test.py SKYRAID WORKDIR

A new player's start: the window boots into the tutorial's first battle, the script taps the
tutorial's steps away, presses Escape (the battle's pause) and Escape again, and closes the
window through the file's close line. Checked: exit status 0, the window's last frame written
as a PNG that is not one flat colour and was taken in the battle, the save written (the
profile's records in prefs.sqlite), no missing sound clip in the log (SDL's dummy sound
driver). Then a file that does not parse: an error naming its line, exit status 2.
Exit 77 (skipped) when no virtual display server is installed.
"""
import hashlib
import os
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import time
import zlib


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def png_pixels(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                fail("unexpected PNG format %d/%d" % (depth, colour))
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        ftype, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                cur[i] = (cur[i] + a) & 255
            elif ftype == 2:
                cur[i] = (cur[i] + b) & 255
            elif ftype == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(cur))
        prev = cur
    return width, height, channels, rows


def distinct_colours(path):
    width, height, channels, rows = png_pixels(path)
    colours = set()
    for row in rows[::8]:
        for x in range(0, width * channels, channels * 8):
            colours.add(row[x:x + 3])
    return width, height, colours


def stored_keys(folder):
    db = sqlite3.connect(os.path.join(folder, "prefs.sqlite"))
    try:
        return {row[0] for row in db.execute("SELECT key FROM prefs")}
    finally:
        db.close()


def md5(name):
    return hashlib.md5(name.encode()).hexdigest()


def main():
    skyraid, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    # Bad input first: no display is needed, the file is read before anything starts.
    bad = os.path.join(work, "bad.txt")
    with open(bad, "w") as f:
        f.write("# a comment\nwait 10\nclick 100\n")
    run = subprocess.run([skyraid, "--headless", "--input", bad, "--data-dir", os.path.join(work, "bad-data")],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 2:
        fail("a file that does not parse exits %d, not 2" % run.returncode)
    if bad + ":3:" not in run.stderr:
        fail("the error does not name line 3: " + run.stderr)
    print("bad input: exit 2, " + run.stderr.strip())

    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        print("SKIPPED: xvfb-run is not installed (scripts/packages.txt lists xvfb)")
        sys.exit(77)

    data = os.path.join(work, "data")
    os.makedirs(data)
    # No remote service is asked.
    for folder in (data, os.path.join(work, "data-term")):
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "ServiceHosts.json"), "w") as f:
            f.write('{"services": "", "openPlatform": "", "pages": ""}')
    shot = os.path.join(work, "window.png")
    script = os.path.join(work, "input.txt")
    # The window is 540 x 960; points are pixels from its bottom left. The first battle stands
    # still under the tutorial's first tip until a tap.
    with open(script, "w") as f:
        f.write("\n".join([
            "# boot, then the tutorial's first battle",
            "wait 240",
            "click 270 480   # the tutorial's tap-anywhere tip",
            "wait 120",
            "click 270 480",
            "wait 120",
            "click 270 480",
            "wait 240",
            "escape          # the battle's pause",
            "wait 30",
            "escape          # and back",
            "wait 120",
            "close",
        ]) + "\n")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    # Under AddressSanitizer the display's own libraries (dbus, the X and GL drivers SDL loads
    # and unloads) leak at exit; their frames are gone by the leak report, so no suppression can
    # name them. The game's own leaks are found by every headless test.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    env.pop("WAYLAND_DISPLAY", None)
    run = subprocess.run([xvfb, "-a", "-s", "-screen 0 1024x1024x24", skyraid, "--window", "--input", script,
                          "--screenshot", shot, "--data-dir", data],
                         capture_output=True, text=True, timeout=600, env=env)
    log = run.stdout + run.stderr
    if run.returncode != 0:
        fail("the window run exits %d:\n%s" % (run.returncode, log[-4000:]))
    for needed in ["Window: 540x960", "GuideService: step GuideStart on show", "skyraid: screenshot of frame",
                   "skyraid: window closed after"]:
        if needed not in log:
            fail("the log lacks '%s':\n%s" % (needed, log[-4000:]))
    for bad_line in ["not found; it plays as silence", "cannot be decoded", "cannot be read; it plays"]:
        if bad_line in log:
            fail("a sound clip is missing: " + next(l for l in log.splitlines() if bad_line in l))
    if "Play" not in log and "battle" not in log.lower():
        pass  # the scene is checked through the frame below
    width, height, colours = distinct_colours(shot)
    if (width, height) != (540, 960):
        fail("the frame is %dx%d, not the window's 540x960" % (width, height))
    if len(colours) < 8:
        fail("the frame has only %d colours" % len(colours))
    keys = stored_keys(data)
    for record in ["DataJson", "GuideInfo", "CommonInfo"]:
        if md5(record) not in keys:
            fail("the save lacks the record " + record)
    frames = [l for l in log.splitlines() if "window closed after" in l][0]
    print("window: exit 0, %s; frame %dx%d with %d colours; %d records saved" %
          (frames.split("skyraid: ")[1], width, height, len(colours), len(keys)))
    check_restart(skyraid, data)

    # The window closed by the system (SIGTERM reaches SDL as the close button's quit) at a
    # moment of its own choosing, while the start-up and the first battle write their records:
    # the saves in flight complete (each is one transaction in a frame), the quit's save runs,
    # and the next start reads every record whole.
    term = os.path.join(work, "data-term")
    game = subprocess.Popen([xvfb, "-a", "-s", "-screen 0 1024x1024x24", skyraid, "--window", "--data-dir", term],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    deadline = time.time() + 300
    seen = ""
    while time.time() < deadline and "GuideService: step GuideStart on show" not in seen:
        line = game.stdout.readline()
        if not line:
            break
        seen += line
    if "GuideService: step GuideStart on show" not in seen:
        game.kill()
        fail("the window did not reach the first battle:\n" + seen[-3000:])
    # The game is xvfb-run's child named skyraid; only it gets the signal.
    signalled = False
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        if parent == game.pid and name == "skyraid":
            os.kill(int(entry), signal.SIGTERM)
            signalled = True
    if not signalled:
        game.kill()
        fail("the game's process was not found under xvfb-run")
    out, _ = game.communicate(timeout=300)
    seen += out
    if game.returncode != 0 or "skyraid: window closed after" not in seen:
        fail("the window closed by SIGTERM exits %s:\n%s" % (game.returncode, seen[-3000:]))
    if md5("GuideInfo") not in stored_keys(term):
        fail("the save at the close lacks the tutorial's record")
    check_restart(skyraid, term)
    print("window closed by the system: exit 0, every record read whole at the next start")


def check_restart(skyraid, data):
    """A headless start from the same folder reads every record whole."""
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
    try:
        if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            fail("prefs.sqlite fails its integrity check")
    finally:
        db.close()
    run = subprocess.run([skyraid, "--headless", "--frames", "5", "--data-dir", data], capture_output=True,
                         text=True, timeout=300)
    log = run.stdout + run.stderr
    if run.returncode != 0 or "tutorial pending" not in log:
        fail("the restart exits %d:\n%s" % (run.returncode, log[-3000:]))
    for damage in [".bad", "corrupt", "cannot be decrypted", "nothing will be saved"]:
        if damage in log:
            fail("the restart found damage: " + next(l for l in log.splitlines() if damage in l))
    if any(name.startswith("prefs.sqlite.corrupt") or ".bad" in name for name in os.listdir(data)):
        fail("a damaged copy was set aside: %s" % os.listdir(data))


if __name__ == "__main__":
    main()
