#!/usr/bin/env python3
"""The templates the code names against the templates the game registers.

usage: template_registry.py ROOT DUMP

One list comes from the code: the string literals of the game's sources (game/, ui/, client/,
app/) on lines that instantiate, open, pool, look up or declare a template (Instantiate,
Overlay, Cover, Spawn, Templates::..., a constant named like a template or prefab). A literal
followed by "+" (or ending in "/" or "_") starts a path built at run time: it names every
registered path it begins. The other list is the registry as the game has it after a start
and a battle (DUMP prints it). Fails when a named path is not registered, or a registered path
is named nowhere and has no line in template_notes.txt ("PATTERN  why", PATTERN a path or a
path ending in "*").
"""
import fnmatch
import os
import re
import subprocess
import sys

CONTEXT = re.compile(
    r"(?i:[A-Za-z_]*(template|prefab|path)[A-Za-z_]*\s*=)|"
    r"Instantiate\s*\(|Overlay\s*\(|Cover\s*\(|Spawn\s*\(|Templates::|TemplateRegistration|"
    r"[A-Za-z_]*(Template|Prefab|Path|kBlock|kDialog|kPage)[A-Za-z_]*\s*(\[\])?\s*=|Kit\s+kit\s*\(|"
    r"\bRegister\s*\(|(Obj|Bullet|Prefab)\w*\s*=|"
    r"Prefab\b|LoadPrefab|ShowDialog|GetPool|IsShowing|Find(Page|Group|Item)\s*\(")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"(\s*\+)?')
PATHLIKE = re.compile(r"^[A-Za-z][A-Za-z0-9_]*(/[A-Za-z0-9_\[\]()]+)*[/_]?$")
# Literals on template lines that are not template paths: sprites, clips, texts and names of
# objects inside a template.
# A constant holding a path with a folder: a template unless it is one of the kinds above.
CONSTANT = re.compile(r'constexpr\s+(const\s+)?char\s*\*?\s*(const\s+)?(k\w*|[A-Z][A-Z_]+)(\[\])?\s*=\s*"[^"]*/')
REGISTER = re.compile(r'\bRegister\w*\(\s*(?:"([^"]+)"|((?:\w+::)?(?:k\w+|[A-Z][A-Z_]+)))(?!\s*\+)\b')
# `const char* path = Screen::kTemplate;` before `Templates::Register(path, ...)`.
PATH_VAR = re.compile(r'\bpath\s*=\s*()((?:\w+::)?k\w+)\s*;')
CLASS = re.compile(r'^\s*(?:class|struct)\s+(\w+)\b[^;]*$')
OWNER = re.compile(r'^[\w:<>&*\s]*?\b(\w+)::\w+\([^;]*$')
KDEF = re.compile(r'\b(k\w+|[A-Z][A-Z_]+)(?:\[\])?\s*=\s*"([^"]+)"')
# A template named without a folder only where it is instantiated or registered.
BARE = re.compile(r"Instantiate\s*\(|Templates::|\bRegister\w*\s*\(|\bk\w*Template\w*\s*=")
# Gallery entries and scene names stand beside template paths on a gallery's lines.
GALLERY = re.compile(r"Gallery::")
NOT_TEMPLATE = re.compile(r"^(UI/(Icon|Panel|Bg|Sprite|Frame|Font|Atlas)/|Audio/|Atlas/|MapIcon/|Unlit/)")


def named_in_code(root):
    exact, prefixes = {}, {}
    for layer in ("game", "ui", "client", "app"):
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".hpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        code = line
                        if line.lstrip().startswith("//"):
                            continue
                        template_line = CONTEXT.search(code) or CONSTANT.search(code)
                        for m in LITERAL.finditer(code):
                            text, plus = m.group(1), m.group(2)
                            if not PATHLIKE.match(text) or NOT_TEMPLATE.match(text):
                                continue
                            where = "%s:%d" % (rel, number)
                            # The start of a path built at run time, wherever it is built.
                            if plus or text.endswith(("/", "_")):
                                prefixes.setdefault(text, where)
                            elif template_line and ("/" in text or (text[0].isupper() and BARE.search(code) and not GALLERY.search(code))):
                                exact.setdefault(text, where)
    return exact, prefixes


def registered_in_code(root):
    """Paths the code registers by a literal or a named constant (Templates::Register); many
    screens register their template at their first Show, so the registry after a start holds
    only some of them."""
    consts, calls = {}, []
    for layer in ("game", "ui", "client", "app"):
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".hpp")):
                    continue
                cls = owner = None
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    for line in f:
                        m = CLASS.match(line)
                        if m:
                            cls = m.group(1)
                        m = OWNER.match(line)
                        if m and not line.startswith(" "):
                            owner = m.group(1)
                        for k, value in KDEF.findall(line):
                            consts.setdefault((cls, k), set()).add(value)
                            consts.setdefault((folder, k), set()).add(value)
                        for literal, constant in REGISTER.findall(line) + PATH_VAR.findall(line):
                            calls.append((folder, owner, literal, constant))
    found = set()
    for folder, owner, literal, constant in calls:
        if literal:
            if PATHLIKE.match(literal):
                found.add(literal)
        elif "::" in constant:
            cls, k = constant.split("::")
            found |= consts.get((cls, k), set())
        else:
            found |= consts.get((owner, constant), set()) or consts.get((folder, constant), set())
    return {path for path in found if PATHLIKE.match(path)}


def read_notes(root):
    notes = []
    with open(os.path.join(root, "tests", "e2e", "template_notes.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            pattern, _, why = line.partition(" ")
            notes.append((pattern, why.strip()))
    return notes


def main():
    root, dump = sys.argv[1], sys.argv[2]
    run = subprocess.run([dump], capture_output=True, text=True, timeout=500)
    if run.returncode != 0:
        print(run.stderr[-3000:])
        print("FAIL: the registry dump exits %d" % run.returncode)
        sys.exit(1)
    live = {l.strip() for l in run.stdout.splitlines() if l.strip()}
    registered = live | registered_in_code(root)
    # Template paths are looked up without regard to case ("UI/AlphaBg" is "UI/AlphaBG").
    folded = {p.lower() for p in registered}
    exact, prefixes = named_in_code(root)
    notes = read_notes(root)
    problems = []
    # Names the code also uses for things that are not templates (scene objects, text keys)
    # are dropped when nothing of that name is registered and a note says so.
    for text, where in sorted(exact.items()):
        if text.lower() in folded:
            continue
        if any(fnmatch.fnmatchcase(text, p) for p, _ in notes):
            continue
        problems.append("%s: the template %s is named but not registered" % (where, text))
    unused = []
    for path in sorted(registered):
        named = {t.lower() for t in exact}
        if path.lower() in named or any(path.lower().startswith(p.lower()) and len(path) > len(p) for p in prefixes):
            continue
        note = next((why for p, why in notes if fnmatch.fnmatchcase(path, p)), None)
        if note is None:
            problems.append("the template %s is registered but named nowhere (and has no note)" % path)
        else:
            unused.append((path, note))
    print("%d templates registered (%d after a start and a battle); the code names %d paths and %d run-time prefixes" %
          (len(registered), len(live), len(exact), len(prefixes)))
    for prefix in sorted(prefixes):
        print("named by prefix: %s* (%s), %d registered" %
              (prefix, prefixes[prefix], sum(1 for p in registered if p.startswith(prefix))))
    for path, note in unused:
        print("registered, named nowhere: %s (%s)" % (path, note))
    for p in problems:
        print("FAIL: " + p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
