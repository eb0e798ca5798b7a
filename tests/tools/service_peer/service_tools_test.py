#!/usr/bin/env python3
"""The patch tool and the local service peer, end to end over loopback HTTP."""

import hashlib
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request
import zipfile

SOURCE = sys.argv[1]
PATCH_TOOL = os.path.join(SOURCE, "tools/patch_tool/patch_tool.py")
PEER = os.path.join(SOURCE, "tools/service_peer/service_peer.py")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def post(url, fields):
    data = urllib.parse.urlencode(fields).encode()
    with urllib.request.urlopen(urllib.request.Request(url, data=data), timeout=10) as reply:
        return json.loads(reply.read().decode())


def get(url):
    try:
        with urllib.request.urlopen(url, timeout=10) as reply:
            return reply.status, reply.read()
    except urllib.error.HTTPError as error:
        return error.code, b""


with tempfile.TemporaryDirectory() as work:
    root = os.path.join(work, "resources")
    out = os.path.join(work, "patches")
    os.makedirs(os.path.join(root, "zh"))
    with open(os.path.join(root, "zh/UIPrefabText.json"), "w", encoding="utf-8") as f:
        f.write('{"BaseDialog_Title": "补丁主页"}')

    run = subprocess.run([sys.executable, PATCH_TOOL, "--root", root, "--out", out, "--version", "1",
                          "--patch-version", "2", "--info", "new texts", "zh/UIPrefabText.json"], capture_output=True)
    check(run.returncode == 0, "patch_tool builds a patch: " + run.stderr.decode())
    with open(os.path.join(out, "index.json"), encoding="utf-8") as f:
        index = json.load(f)
    entry = index["Patches"].get("zh_!_UIPrefabText")
    check(entry is not None and entry["Version"] == 2, "the bundle is named by its resource path")
    with open(os.path.join(out, "zh_!_UIPrefabText"), "rb") as f:
        bundle = f.read()
    check(entry["MD5"] == hashlib.md5(bundle).hexdigest() and entry["Size"] == len(bundle), "MD5 and size of the file")
    with zipfile.ZipFile(os.path.join(out, "zh_!_UIPrefabText")) as z:
        check(z.namelist() == ["zh/UIPrefabText.json"], "the bundle holds the file under its path")

    for bad in (["../x.json"], ["/abs.json"], ["--delete", "a/b"]):
        run = subprocess.run([sys.executable, PATCH_TOOL, "--root", root, "--out", out, "--version", "1",
                              "--patch-version", "3"] + bad, capture_output=True)
        check(run.returncode == 2, f"patch_tool refuses {bad}")
    run = subprocess.run([sys.executable, PATCH_TOOL, "--root", root, "--out", out, "--version", "1",
                          "--patch-version", "2", "--delete", "old"], capture_output=True)
    check(run.returncode == 2, "patch_tool refuses a patch version that is not higher")

    peer = subprocess.Popen([sys.executable, PEER, "--port", "0", "--patches", out], stdout=subprocess.PIPE, text=True)
    try:
        line = peer.stdout.readline()
        base = line.strip().split()[-1]
        check(base.startswith("http://127.0.0.1:"), "the peer says where it listens: " + line)

        answer = post(base + "/api/update/check", {"P": json.dumps({"version": 1, "patchVersion": 0})})["P"]
        check(answer["Type"] == 2 and answer["URL"] == base + "/PatchDownload/{0}-{1}", "patches are offered")
        answer = post(base + "/api/update/check", {"P": json.dumps({"version": 1, "patchVersion": 2})})["P"]
        check(answer["Type"] == 0 and "zh_!_UIPrefabText" in answer["Patches"], "current: the index to verify")
        answer = post(base + "/api/update/check", {"P": json.dumps({"version": 7, "patchVersion": 0})})["P"]
        check(answer["Type"] == 0 and answer["Patches"] == {}, "another package version gets nothing")
        status, body = get(base + "/PatchDownload/zh_!_UIPrefabText-2")
        check(status == 200 and body == bundle, "the patch file is served")
        status, _ = get(base + "/PatchDownload/..%2Fx-1")
        check(status == 404, "a name leaving the folder is refused")

        report = post(base + "/api", {"A": "Client.Report", "P": json.dumps({"logs": []})})
        check(report == {"P": {"hbTime": 60, "config": {}}}, "reports are answered")
        check("E" in post(base + "/api", {"A": "No.Such", "P": "{}"}), "an unknown action is an error")

        reg = post(base + "/ucenter/user/register_with_username",
                   {"username": "pilot_01", "pwd": "secret1", "appid": "a", "device": "d", "version": "1000000"})
        check(reg["code"] == 0 and reg["data"]["id_card"] is False, "registration")
        bad = post(base + "/ucenter/user/login_with_username", {"username": "pilot_01", "pwd": "wrong"})
        check(bad["code"] != 0 and bad["msg"], "a wrong password is refused")
        good = post(base + "/ucenter/user/login_with_username", {"username": "pilot_01", "pwd": "secret1"})
        check(good["code"] == 0, "login")
        bind = post(base + "/ucenter/user/bind_card", {"cardname": "张三", "cardid": "110105491231002",
                                                        "token": good["data"]["token"]})
        check(bind["code"] == 0, "binding")

    finally:
        peer.terminate()
        peer.wait(timeout=10)

if failures:
    print(f"{len(failures)} checks failed")
    sys.exit(1)
print("all checks passed")
