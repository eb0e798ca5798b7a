#!/usr/bin/env python3
"""Every sound clip the game plays exists among the generated clips.

usage: sound_clips.py ROOT

The clips the code plays are the string literals "Audio/..." in the game's sources (game/,
ui/, client/, app/): the battle's sounds, the screens' sound and music tables. Each must be a
clip under assets/resources/ (".wav" or ".ogg", as the engine looks them up). A literal that
ends in "/" or "_" would be the start of a path built at run time, which this check cannot
follow: it fails so that the table of such paths is written out instead. Clips that no code
plays are listed (not an error).
"""
import os
import re
import sys

LITERAL = re.compile(r'"(Audio/[^"\\]*)"')


def main():
    root = sys.argv[1]
    named = {}
    for layer in ("game", "ui", "client", "app"):
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in files:
                if not name.endswith((".cpp", ".hpp")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        if line.lstrip().startswith("//"):
                            continue
                        for clip in LITERAL.findall(line):
                            named.setdefault(clip, "%s:%d" % (os.path.relpath(path, root), number))
    shipped = set()
    audio = os.path.join(root, "assets", "resources", "Audio")
    for folder, _, files in os.walk(audio):
        for name in files:
            stem, ext = os.path.splitext(name)
            if ext in (".wav", ".ogg"):
                shipped.add(os.path.relpath(os.path.join(folder, stem), os.path.join(root, "assets", "resources")))
    problems = []
    if not named:
        problems.append("no clip path found in the sources")
    for clip, where in sorted(named.items()):
        if clip.endswith(("/", "_")):
            problems.append("%s: a clip path built at run time (%s)" % (where, clip))
        elif clip not in shipped:
            problems.append("%s: the clip %s is not among the generated clips" % (where, clip))
    for clip in sorted(named):
        print("played: %s (%s)" % (clip, named[clip]))
    for clip in sorted(shipped - set(named)):
        print("generated but not played: " + clip)
    for p in problems:
        print("FAIL: " + p)
    print("%d clips played, %d generated" % (len(named), len(shipped)))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
