#!/usr/bin/env python3
"""Loads every page of an HTML Help project in headless Chromium through a probe page and
checks what the browser shows against the RTF: the document's title is the topic's, its
headings and links are all there, and no text lies outside the page's visible area (a
text range's client rectangle left of, above or to the right of the view, or of no size).

  browser_probe.py NAME.hhp NAME.rtf
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rtf_facts  # noqa: E402

PROBE = r"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>probe</title></head><body>
<pre id="out">RUNNING</pre>
<script>
const cases = %s;
const out = [];
function textProblems(doc) {
  const problems = [];
  const width = doc.documentElement.clientWidth;
  const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.data.trim()) continue;
    const range = doc.createRange();
    range.selectNodeContents(node);
    const rects = Array.from(range.getClientRects()).filter(r => r.width > 0 && r.height > 0);
    if (rects.length === 0) { problems.push("hidden text '" + node.data.trim().slice(0, 40) + "'"); continue; }
    for (const r of rects) {
      if (r.left < -0.5 || r.top < -0.5 || r.right > width + 0.5) {
        problems.push("text '" + node.data.trim().slice(0, 40) + "' at " + Math.round(r.left) + "," + Math.round(r.top) +
                      " outside the view of width " + width);
        break;
      }
    }
  }
  return problems;
}
function check(doc, c) {
  const problems = [];
  if (doc.title !== c.title) problems.push("title '" + doc.title + "' is not '" + c.title + "'");
  const headings = doc.querySelectorAll("h1, h2").length;
  if (headings !== c.headings) problems.push(headings + " headings, the RTF has " + c.headings);
  const links = doc.querySelectorAll("a[href]").length;
  if (links !== c.links) problems.push(links + " links, the RTF has " + c.links);
  problems.push(...textProblems(doc));
  if (c.describe) out.push("SHOWN " + c.page + ": " + doc.body.innerText.replace(/\s+/g, " ").slice(0, 600));
  for (const p of problems) out.push("FAIL " + c.page + ": " + p);
}
function next(i) {
  if (i === cases.length) { document.getElementById("out").textContent = "DONE\n" + out.join("\n"); return; }
  const frame = document.createElement("iframe");
  frame.style.width = "800px"; frame.style.height = "600px";
  frame.onload = () => { check(frame.contentDocument, cases[i]); frame.remove(); next(i + 1); };
  frame.src = cases[i].page;
  document.body.appendChild(frame);
}
next(0);
</script></body></html>
"""


def main():
    hhp, rtf_path, browser = sys.argv[1], sys.argv[2], sys.argv[3]
    folder = os.path.dirname(os.path.abspath(hhp))
    with open(rtf_path, "rb") as f:
        rtf = f.read()
    topics = rtf_facts.topics(rtf)
    contexts = [rtf_facts.context_of(t) for t in topics]
    with open(hhp, encoding="cp1252") as f:
        pages = [p for p in f.read().split("[FILES]\n", 1)[1].split() if p.endswith(".htm")]
    cases = []
    for i, (page, topic) in enumerate(zip(pages, topics)):
        cases.append({"page": page, "title": " ".join(rtf_facts.title_of(topic).split()),
                      "headings": rtf_facts.headings(topic), "links": rtf_facts.jumps(topic, contexts),
                      "describe": i < 3})
    probe = os.path.join(folder, "probe.html")
    with open(probe, "w", encoding="utf-8") as f:
        f.write(PROBE % json.dumps(cases))
    run = subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
                          "--virtual-time-budget=60000", "--dump-dom", "file://" + probe],
                         capture_output=True, text=True, timeout=110)
    dom = run.stdout
    if "DONE" not in dom:
        print("FAIL: the probe page did not finish\n" + dom[-2000:] + run.stderr[-2000:])
        return 1
    report = dom.split("DONE", 1)[1].split("</pre>", 1)[0]
    failed = False
    for line in report.strip().splitlines():
        print(line.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">"))
        failed |= line.startswith("FAIL")
    print("%d pages probed" % len(cases))
    return 1 if failed else 0


sys.exit(main())
