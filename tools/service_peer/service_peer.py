#!/usr/bin/env python3
"""A local stand-in for the game's remote services, for trying them by hand.

  service_peer.py [--port 8080] [--patches DIR]

It answers on http://127.0.0.1:<port>:
  POST /api/update/check         the update check: the patches of DIR/index.json (made by
                                 tools/patch_tool) when their patch version is newer than the
                                 game's, a full package when DIR/main.json names a higher version
                                 ({"Version", "Info", "URL"}), else "current" with the index to
                                 verify against
  GET  /PatchDownload/<name>-<v> the patch file DIR/<name>
  POST /api                      the game-services API: "Client.Report" (answers a heartbeat of
                                 60 s and DIR/config.json as the remote configuration, when it
                                 exists), "Client.Alive", "Feedback.RedPoint" (false)
  POST /ucenter/user/...         the publisher account forms: visitor login, user-name login,
                                 registration and ID-card binding, over accounts kept in memory
  GET  /feedback, /ucenter/user/reset_password.html, /ucenter/user/license.html, /user/my.html
                                 plain pages
Point the game at it with "ServiceHosts.json" in its data folder:
  {"services": "http://127.0.0.1:8080", "openPlatform": "http://127.0.0.1:8080",
   "pages": "http://127.0.0.1:8080"}
Every request is printed on one line; passwords, tokens and card data are not.
"""

import argparse
import hashlib
import json
import os
import re
import sys
import threading
import uuid
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

SAFE_NAME = re.compile(r"^[^/\\:*?<>|\"\x00-\x1f]+$")


class Peer:
    def __init__(self, patches):
        self.patches = patches
        self.accounts = {}
        self.lock = threading.Lock()

    def read_json(self, name):
        if not self.patches:
            return None
        path = os.path.join(self.patches, name)
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    def check(self, p, base):
        version = int(p.get("version", 0))
        patch_version = int(p.get("patchVersion", 0))
        main = self.read_json("main.json")
        if main and int(main.get("Version", 0)) > version:
            return {"P": dict(main, Type=1)}
        index = self.read_json("index.json") or {"Version": version, "PatchVersion": 0, "Patches": {}}
        answer = dict(index, URL=base + "/PatchDownload/{0}-{1}")
        if int(index.get("Version", version)) != version:
            answer = {"Version": version, "PatchVersion": 0, "Info": "", "Patches": {}, "URL": answer["URL"]}
        answer["Type"] = 2 if int(answer.get("PatchVersion", 0)) > patch_version else 0
        return {"P": answer}

    def api(self, action, p):
        if action == "Client.Report":
            return {"P": {"hbTime": 60, "config": self.read_json("config.json") or {}}}
        if action == "Client.Alive":
            return {"P": {}}
        if action == "Feedback.RedPoint":
            return {"P": False}
        return {"E": "unknown action " + action}

    def account(self, path, form):
        def one(key):
            return form.get(key, [""])[0]

        def data(user):
            return {"code": 0, "data": {"username": user["username"], "password": user["password"],
                                        "open_id": user["open_id"], "token": user["token"],
                                        "id_card": user["id_card"]}}

        with self.lock:
            if path.endswith("/login_with_visitor"):
                name = "visitor_" + hashlib.md5(one("device").encode()).hexdigest()[:8]
                user = self.accounts.setdefault(name, {"username": name, "password": uuid.uuid4().hex[:12],
                                                       "open_id": uuid.uuid4().hex, "token": uuid.uuid4().hex,
                                                       "id_card": False})
                return data(user)
            if path.endswith("/register_with_username"):
                name = one("username")
                if name in self.accounts:
                    return {"code": 3, "msg": "用户名已存在"}
                user = {"username": name, "password": one("pwd"), "open_id": uuid.uuid4().hex,
                        "token": uuid.uuid4().hex, "id_card": False}
                self.accounts[name] = user
                return data(user)
            if path.endswith("/login_with_username"):
                user = self.accounts.get(one("username"))
                if not user or user["password"] != one("pwd"):
                    return {"code": 2, "msg": "用户名或密码错误"}
                return data(user)
            if path.endswith("/bind_card"):
                for user in self.accounts.values():
                    if user["token"] == one("token"):
                        user["id_card"] = True
                        return {"code": 0}
                return {"code": 4, "msg": "登录已失效"}
        return {"code": 1, "msg": "unknown form"}


def handler_for(peer):
    class Handler(BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            pass

        def say(self, text):
            print(f"service_peer: {self.command} {urlparse(self.path).path} {text}", flush=True)

        def reply(self, status, body, kind="application/json"):
            data = body if isinstance(body, bytes) else body.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def form(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            return parse_qs(self.rfile.read(length).decode("utf-8"), keep_blank_values=True)

        def base(self):
            return f"http://{self.server.server_address[0]}:{self.server.server_address[1]}"

        def do_POST(self):
            path = urlparse(self.path).path
            form = self.form()
            try:
                if path == "/api/update/check":
                    answer = peer.check(json.loads(form.get("P", ["{}"])[0]), self.base())
                    self.say(f"type {answer['P'].get('Type')}")
                elif path == "/api":
                    action = form.get("A", [""])[0]
                    answer = peer.api(action, json.loads(form.get("P", ["{}"])[0]))
                    self.say(action)
                elif path.startswith("/ucenter/user/"):
                    answer = peer.account(path, form)
                    self.say(f"code {answer.get('code')}")
                else:
                    self.say("404")
                    self.reply(404, "{}")
                    return
            except (ValueError, TypeError) as error:
                self.say(f"bad request: {error}")
                self.reply(200, json.dumps({"E": "bad request"}))
                return
            self.reply(200, json.dumps(answer, ensure_ascii=False))

        def do_GET(self):
            path = urlparse(self.path).path
            match = re.match(r"^/PatchDownload/(.+)-(\d+)$", path)
            if match:
                name = match.group(1)
                if not peer.patches or not SAFE_NAME.match(name) or name in (".", "..") or name == "index.json":
                    self.say("refused")
                    self.reply(404, "")
                    return
                file = os.path.join(peer.patches, name)
                if not os.path.isfile(file):
                    self.say("404")
                    self.reply(404, "")
                    return
                with open(file, "rb") as f:
                    data = f.read()
                self.say(f"{len(data)} bytes")
                self.reply(200, data, "application/octet-stream")
                return
            if path in ("/feedback", "/ucenter/user/reset_password.html", "/ucenter/user/license.html", "/user/my.html"):
                self.say("page")
                self.reply(200, f"<html><body><h1>{path}</h1></body></html>", "text/html; charset=utf-8")
                return
            self.say("404")
            self.reply(404, "")

    return Handler


def main(argv):
    parser = argparse.ArgumentParser(description="A local stand-in for the game's remote services.")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--patches", default="", help="the folder tools/patch_tool wrote")
    args = parser.parse_args(argv)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), handler_for(Peer(args.patches)))
    print(f"service_peer: listening on http://127.0.0.1:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
