#!/usr/bin/env python3
"""The checker's own cases: it refuses shipped tables with which the tutorial's first battle
cannot fill the pilot's anger gauge in time, and passes the gauges that can.

    check_content_test.py    exit 1 when a case does not hold
"""

import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_content  # noqa: E402

SHIPPED = os.path.join(check_content.ROOT, "assets", "resources")


def faults_with(folder, full, gain, loss):
    path = os.path.join(folder, "MiscConfig.json")
    with open(path, encoding="utf-8") as f:
        misc = json.load(f)
    for row in misc:
        row["Value"] = {"AngerValue": full, "AngerPerEnemy": gain, "DecreaseAngerByBruise": loss}.get(row["Key"], row["Value"])
    with open(path, "w", encoding="utf-8") as f:
        json.dump(misc, f)
    return [line for line in check_content.Checker(folder).run() if "gauge" in line or "AngerPerEnemy" in line]


def main():
    # (full, gain per second, loss per hit) -> the faults expected, by a word of each.
    cases = [
        ((100, 8, 16), []),                       # fills at 12 s, at 18 s after three hits
        ((100, 2, 5), ["un-hit", "hit 3 times"]),  # 49 s: the level may be over first
        ((100, 6, 30), ["hit 3 times"]),           # 16 s un-hit, but 31 s after three hits
        ((100, 0, 5), ["never fills"]),
    ]
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, "resources")
        shutil.copytree(SHIPPED, folder)
        for values, expected in cases:
            faults = faults_with(folder, *values)
            ok = len(faults) == len(expected) and all(any(word in f for f in faults) for word in expected)
            print(f"{'ok  ' if ok else 'FAIL'} gauge {values}: {faults or 'no fault'}")
            failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
