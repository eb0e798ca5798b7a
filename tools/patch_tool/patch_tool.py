#!/usr/bin/env python3
"""Builds hot-update patches for the game.

Each changed resource becomes one patch file: a zip bundle named by its resource path without
extension, folders joined by "_!_" ("zh/UIPrefabText.json" -> "zh_!_UIPrefabText"), holding the
file under its path. The server index "index.json" in the output folder lists every patch:

  {"Version": <package version code>, "PatchVersion": <n>, "Info": <notice>,
   "Patches": {"<name>": {"Version": <n>, "Size": <bytes>, "MD5": <hex>}, ...}}

Running the tool again with a higher patch version adds to the index: entries of earlier patch
versions stay, changed ones take the new version. `--delete NAME` marks a downloaded file for
deletion (an entry with an empty MD5).

  patch_tool.py --root assets/resources --out patches --version 1 --patch-version 2 \\
      zh/UIPrefabText.json en/UIPrefabText.json
"""

import argparse
import hashlib
import json
import os
import sys
import zipfile

INDEX = "index.json"
SPLIT = "_!_"


def bundle_name(resource_path):
    stem, _ = os.path.splitext(resource_path.replace("\\", "/"))
    return stem.replace("/", SPLIT)


def safe_resource_path(path):
    norm = path.replace("\\", "/")
    parts = norm.split("/")
    return bool(norm) and not norm.startswith("/") and ":" not in norm and all(p not in ("", ".", "..") for p in parts)


def main(argv):
    parser = argparse.ArgumentParser(description="Build hot-update patches and their server index.")
    parser.add_argument("--root", required=True, help="the resources folder the paths are relative to")
    parser.add_argument("--out", required=True, help="the folder of patch files and index.json")
    parser.add_argument("--version", type=int, required=True, help="the package's version code")
    parser.add_argument("--patch-version", type=int, required=True, help="this patch version (greater than the last)")
    parser.add_argument("--info", default="", help="the notice shown to the player")
    parser.add_argument("--delete", action="append", default=[], metavar="NAME", help="a patch file to delete")
    parser.add_argument("paths", nargs="*", help="changed resource paths below --root")
    args = parser.parse_args(argv)

    os.makedirs(args.out, exist_ok=True)
    index_path = os.path.join(args.out, INDEX)
    index = {"Version": args.version, "PatchVersion": 0, "Info": "", "Patches": {}}
    if os.path.exists(index_path):
        with open(index_path, encoding="utf-8") as f:
            index = json.load(f)
        if index.get("Version") != args.version:
            print(f"patch_tool: {index_path} is for version {index.get('Version')}, not {args.version}", file=sys.stderr)
            return 2
        if args.patch_version <= index.get("PatchVersion", 0):
            print(f"patch_tool: patch version {args.patch_version} is not above {index.get('PatchVersion')}", file=sys.stderr)
            return 2

    for path in args.paths:
        if not safe_resource_path(path):
            print(f"patch_tool: refused resource path {path!r}", file=sys.stderr)
            return 2
        source = os.path.join(args.root, path)
        if not os.path.isfile(source):
            print(f"patch_tool: no file {source}", file=sys.stderr)
            return 2
        name = bundle_name(path)
        target = os.path.join(args.out, name)
        with zipfile.ZipFile(target + ".part", "w", zipfile.ZIP_DEFLATED) as bundle:
            bundle.write(source, path.replace("\\", "/"))
        os.replace(target + ".part", target)
        with open(target, "rb") as f:
            data = f.read()
        index["Patches"][name] = {"Version": args.patch_version, "Size": len(data), "MD5": hashlib.md5(data).hexdigest()}
        print(f"patch_tool: {name} ({len(data)} bytes)")
    for name in args.delete:
        if "/" in name or "\\" in name or ".." in name or ":" in name or not name:
            print(f"patch_tool: refused patch name {name!r}", file=sys.stderr)
            return 2
        index["Patches"][name] = {"Version": args.patch_version, "Size": 0, "MD5": ""}
        print(f"patch_tool: {name} marked for deletion")

    index["Version"] = args.version
    index["PatchVersion"] = args.patch_version
    index["Info"] = args.info
    with open(index_path + ".part", "w", encoding="utf-8") as f:
        json.dump(index, f, ensure_ascii=False, indent=1)
    os.replace(index_path + ".part", index_path)
    print(f"patch_tool: {index_path}: version {args.version}, patch version {args.patch_version}, "
          f"{len(index['Patches'])} entries")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
