#!/usr/bin/env python3
"""Compiles an HTML Help project with chmcmd, reads the .chm back with enum_chmLib and
extract_chmLib, and checks it against the RTF it was made from.

  check_chm.py NAME.hhp NAME.rtf
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rtf_facts  # noqa: E402

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def main():
    hhp, rtf_path = sys.argv[1], sys.argv[2]
    folder = os.path.dirname(os.path.abspath(hhp))
    name = os.path.splitext(os.path.basename(hhp))[0]
    run = subprocess.run(["chmcmd", os.path.basename(hhp)], cwd=folder, capture_output=True, text=True)
    for line in (run.stdout + run.stderr).splitlines():
        if line.startswith("Warning") or line.startswith("Error"):
            fail("chmcmd said: " + line)
    if run.returncode != 0:
        fail("chmcmd ended with status %d" % run.returncode)
        return
    chm = os.path.join(folder, name + ".chm")
    listing = subprocess.run(["enum_chmLib", chm], capture_output=True, text=True, check=True).stdout
    stored = [line.split("\t")[-1] for line in listing.splitlines() if "normal file" in line]
    stored_set = set(stored)
    for path in stored_set:
        if stored.count(path) != 1:
            fail("%s is stored %d times" % (path, stored.count(path)))
    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["extract_chmLib", chm, out], capture_output=True, check=True)
        check_contents(out, hhp, rtf_path, name, stored_set)


def check_contents(out, hhp, rtf_path, name, stored_set):
    """What the extracted .chm in out holds, against the project and the RTF."""
    # #SYSTEM: records of a code, a length and data; 0 names the contents, 1 the index, 2 the default topic.
    with open(os.path.join(out, "#SYSTEM"), "rb") as f:
        system = f.read()
    records, at = {}, 4
    while at + 4 <= len(system):
        code, length = struct.unpack("<HH", system[at:at + 4])
        records[code] = system[at + 4:at + 4 + length].rstrip(b"\0").decode("latin-1")
        at += 4 + length
    for code, what in ((0, "contents"), (1, "index"), (2, "default topic")):
        value = records.get(code)
        if not value:
            fail("#SYSTEM names no %s" % what)
        elif "/" + value not in stored_set:
            fail("#SYSTEM's %s %s is not stored" % (what, value))

    with open(rtf_path, "rb") as f:
        rtf = f.read()
    topics = rtf_facts.topics(rtf)
    contexts = [rtf_facts.context_of(t) for t in topics]
    with open(hhp, "r", encoding="cp1252") as f:
        files = f.read().split("[FILES]\n", 1)[1].split()
    pages = [p for p in files if p.endswith(".htm")]
    if len(pages) != len(topics):
        fail("%d topics in the RTF, %d pages listed" % (len(topics), len(pages)))
    for page in pages:
        if "/" + page not in stored_set:
            fail("page %s is not stored" % page)

    # Every Local and every link resolves to a stored page, with exact case.
    href = re.compile(r'<a href="([^"]*)">')
    local = re.compile(r'<param name="Local" value="([^"]*)">')
    links = {}
    starts = set()
    for sitemap in (name + ".hhc", name + ".hhk"):
        with open(os.path.join(out, sitemap), encoding="cp1252") as f:
            for target in local.findall(f.read()):
                if "/" + target not in stored_set:
                    fail("%s: Local %s is not stored" % (sitemap, target))
                if sitemap.endswith(".hhc"):
                    starts.add(target)
    starts.add(records.get(2, ""))
    for i, page in enumerate(pages):
        with open(os.path.join(out, page), encoding="cp1252") as f:
            html = f.read()
        targets = href.findall(html)
        base = os.path.dirname(page)
        links[page] = []
        for target in targets:
            if target.startswith("ms-its:"):
                continue
            resolved = base + "/" + target
            if "/" + resolved not in stored_set:
                fail("%s links to %s, which is not stored" % (page, target))
            links[page].append(resolved)
        if i < len(topics):
            expected = rtf_facts.jumps(topics[i], contexts)
            if expected != len(targets):
                fail("%s: %d jumps in the RTF, %d links on the page" % (page, expected, len(targets)))

    # Every page is reachable from the contents, or by links from a page that is.
    seen, todo = set(), [s for s in starts if s]
    while todo:
        page = todo.pop()
        if page in seen:
            continue
        seen.add(page)
        todo.extend(links.get(page, []))
    for page in pages:
        if page in seen or os.path.basename(page).startswith("_empty-"):
            continue  # a topic without a context string is one nothing can jump to
        fail("%s is reached from no contents entry and no link" % page)


main()
if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("ok")
