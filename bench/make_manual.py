#!/usr/bin/env python3
"""Writes a Scrivo manual of about a given size; the same seed gives the same bytes.

The manual has the mix of a real one: nodes nested down to subsubsections with
their menus, filled paragraphs with inline markup, examples, lists, tables,
cross references, index entries and printed indices, footnotes, definition
blocks, macros, variables and conditionals. It is meant to convert with status
0 and not one message, validation included: every node is listed in its
parent's menu, its pointers are either left out or exactly what the menus
imply, every cross reference names a node that exists and is followed by "."
or ",", and no node is referred to often enough to draw a warning.

  make_manual.py --size 5 --seed 7 -o manual.scv     about 5 MB (5,000,000 bytes)
"""
import argparse
import math
import random
import sys

WORDS = ("the of and to in is that for it as with was on be by this are or an from at which but not "
         "have has one all can were more when there if will so no each any its only than then "
         "file buffer node topic index menu window help text format line page command value "
         "option table list entry section chapter output input reader width column paragraph "
         "string count level error warning limit search path default number name field record "
         "pointer block stream cursor region marker label heading footnote variable macro "
         "program user system mode key frame style font margin tab space character word "
         "writes reads keeps moves opens closes shows finds checks sets clears starts ends "
         "first last next previous current whole empty long short new old plain special").split()

TOPICS = ("Buffers Windows Files Frames Markers Regions Search Replace Indentation Filling Columns "
          "Fonts Faces Styles Keys Bindings Commands Options Variables Macros Hooks Modes Menus "
          "Nodes Topics Indices Footnotes Tables Lists Examples Output Input Streams Records "
          "Fields Labels Headings Paragraphs Margins Tabs Characters Words Lines Pages Errors "
          "Warnings Limits Paths Defaults Numbers Names Pointers Blocks Cursors Sessions").split()

# Words with bytes above 0x7F, as Latin-1 text has them.
ACCENTED = ("caf\xe9", "na\xefve", "r\xe9sum\xe9", "Stra\xdfe", "\xfcber", "se\xf1or", "fa\xe7ade",
            "co\xf6perate", "\xe9t\xe9", "gar\xe7on")

KEYS = ("C-x", "C-c C-c", "M-x", "RET", "TAB", "C-g", "M-q", "C-u 4", "ESC", "C-x C-s")
LEAF_BYTES = 2600        # average text of a node without children
SUBNODE_LEVELS = ("section", "subsection", "subsubsection")
APPENDIX_LEVELS = ("appendixsec", "appendixsubsec", "appendixsubsubsec")
INDEX_NODES = (("Concept Index", "cp"), ("Function Index", "fn"), ("Variable Index", "vr"),
               ("Data Type Index", "tp"), ("Keystroke Index", "ky"), ("Operation Index", "op"))


class Node:
    def __init__(self, name, command, parent):
        self.name, self.command, self.parent, self.children = name, command, parent, []
        self.planned = True      # all children known, so a child's pointers can be written out


class Manual:
    def __init__(self, rng, target):
        self.rng, self.target = rng, target
        self.out, self.size = [], 0
        self.known = [name for name, _ in INDEX_NODES]   # nodes that exist or surely will
        self.serial = 0
        self.nodes = 0

    def w(self, text):
        self.out.append(text)
        self.size += len(text)

    # ---- words and sentences -------------------------------------------------------------------

    def words(self, n):
        return self.rng.choices(WORDS, k=n)

    def title(self):
        t = self.words(self.rng.randint(2, 5))
        t[0] = t[0].capitalize()
        if self.rng.random() < 0.15:
            t[-1] = "@code{%s}" % t[-1]
        return " ".join(t)

    def ref_target(self):
        return self.rng.choice(self.known)

    def inline(self):
        """One piece of inline markup standing for a word."""
        rng, r = self.rng, self.rng.random()
        w = rng.choice(WORDS)
        if r < 0.30:
            return "@code{%s}" % (w if rng.random() < 0.6 else "%s_%d" % (w, rng.randint(1, 99)))
        if r < 0.40:
            return "@var{%s}" % w
        if r < 0.50:
            return "@emph{%s}" % w
        if r < 0.55:
            return "@strong{%s}" % w
        if r < 0.62:
            return "@samp{%s}" % w
        if r < 0.67:
            return "@file{%s.%s}" % (w, rng.choice(("c", "h", "scv", "txt")))
        if r < 0.71:
            return "@kbd{%s}" % rng.choice(KEYS)
        if r < 0.73:
            return "@key{%s}" % rng.choice(("RET", "TAB", "SPC", "DEL"))
        if r < 0.75:
            return "@dfn{%s}" % w
        if r < 0.77:
            return "``%s''" % w
        if r < 0.79:
            return "%s--%s" % (w, rng.choice(WORDS))
        if r < 0.81:
            return "@w{%s %s}" % (w, rng.choice(WORDS))
        if r < 0.83:
            return rng.choice(ACCENTED)
        if r < 0.85:
            return "@@%s" % w
        if r < 0.87:
            return "@{%s@}" % w
        if r < 0.89:
            return rng.choice(("@dots{}", "@result{}", "@expansion{}", "@equiv{}", "@print{}",
                               "@error{}", "@point{}", "@minus{}", "@bullet{}", "@TeX{}",
                               "@copyright{}"))
        if r < 0.91:
            return rng.choice(("@sc{%s}", "@t{%s}", "@i{%s}", "@b{%s}", "@r{%s}", "@asis{%s}",
                               "@cite{%s}", "@ctrl{%s}")) % w
        if r < 0.93:
            return "@math{%s+%d}" % (w, rng.randint(1, 9))
        if r < 0.96:
            return "@value{%s}" % rng.choice(("EDITION", "UPDATED", "TOOL"))
        # A macro takes the rest of its line along and reads it again: it is followed by a word.
        return rng.choice(("@prog", "@release", "@caution"))

    def sentence(self, allow_refs=True):
        rng = self.rng
        n = rng.randint(5, 15)
        t = self.words(n)
        t[0] = t[0].capitalize()
        while rng.random() < 0.5:
            i = rng.randrange(1, n)
            t[i] = self.inline()
        if t[-1] in ("@prog", "@release", "@caution"):
            t[-1] = rng.choice(WORDS)
        r = rng.random()
        if r < 0.06:
            t[-1] += "@footnote{%s}" % self.footnote_text()
        t[-1] += "."
        if allow_refs and r > 0.85:
            t.extend(self.reference())
        return t

    def footnote_text(self):
        t = self.words(self.rng.randint(4, 14))
        t[0] = t[0].capitalize()
        if self.rng.random() < 0.3:
            t[self.rng.randrange(len(t))] = "@code{%s}" % self.rng.choice(WORDS)
        return " ".join(t) + "."

    def reference(self):
        """A cross reference with the punctuation it needs, as a list of tokens."""
        rng, r, node = self.rng, self.rng.random(), self.ref_target()
        if r < 0.35:
            return ["@xref{%s}." % node]
        if r < 0.50:
            return ["@xref{%s, %s}." % (node, " ".join(self.words(2)))]
        if r < 0.60:
            return ["@xref{%s,, %s}." % (node, self.title())]
        if r < 0.75:
            return ["See", "@ref{%s}," % node] + self.words(rng.randint(2, 5))[:-1] + ["here."]
        if r < 0.92:
            return ["The", rng.choice(WORDS), "(@pxref{%s})" % node, "is", "described", "there."]
        return ["@xref{Top,,, %s, The %s Manual}." % (rng.choice(WORDS), rng.choice(TOPICS))]

    def fill(self, tokens):
        """Writes the tokens as lines of at most about 72 columns and a blank line."""
        lines, line, width = [], [], 0
        for tok in tokens:
            if width + len(tok) > 72 and line:
                lines.append(" ".join(line))
                line, width = [], 0
            line.append(tok)
            width += len(tok) + 1
        if line:
            lines.append(" ".join(line))
        self.w("\n".join(lines) + "\n\n")

    def paragraph(self, sentences=None):
        tokens = []
        for _ in range(sentences or self.rng.randint(2, 6)):
            tokens.extend(self.sentence())
        self.fill(tokens)

    # ---- blocks --------------------------------------------------------------------------------

    def code_line(self):
        rng = self.rng
        a, b = rng.choice(WORDS), rng.choice(WORDS)
        r = rng.random()
        if r < 0.3:
            return "%s_%d = %s(%d, @var{%s});" % (a, rng.randint(0, 99), b, rng.randint(0, 999), a)
        if r < 0.5:
            return "if (%s > %d) @{ %s(); @}" % (a, rng.randint(0, 9), b)
        if r < 0.65:
            return "    %s --%s=%d  # %s %s" % (a, b, rng.randint(1, 80), rng.choice(WORDS), rng.choice(WORDS))
        if r < 0.8:
            return "(%s '%s \"%s\")" % (a, b, rng.choice(WORDS))
        if r < 0.9:
            return "@@%s %s @{%s@}" % (a, b, rng.choice(WORDS))
        return "$ %s -o %s.rtf %s.scv" % (a, b, b)

    def example(self):
        rng = self.rng
        kind = rng.choice(("example", "example", "example", "smallexample", "lisp", "display", "format"))
        boxed = rng.random() < 0.1
        if boxed:
            self.w("@cartouche\n")
        self.w("@%s\n" % kind)
        for _ in range(rng.randint(2, 9)):
            if rng.random() < 0.08:
                self.w("@group\n%s\n%s\n@end group\n" % (self.code_line(), self.code_line()))
            else:
                self.w(self.code_line() + "\n")
        self.w("@end %s\n" % kind)
        if boxed:
            self.w("@end cartouche\n")
        if rng.random() < 0.3:
            self.w("\n@noindent\n")
            self.paragraph(1)
        else:
            self.w("\n")

    def item_body(self, depth):
        rng = self.rng
        self.fill(self.sentence(allow_refs=rng.random() < 0.3))
        if depth == 0 and rng.random() < 0.12:
            rng.choice((self.itemize, self.enumerate, lambda _: self.example()))(depth + 1)

    def itemize(self, depth=0):
        rng = self.rng
        marker = rng.choice(("@bullet", "@bullet", "", "@minus", "-", "@minus{}"))
        self.w(("@itemize %s\n" % marker) if marker else "@itemize\n")
        for _ in range(rng.randint(2, 6)):
            if rng.random() < 0.3:
                self.w("@item %s\n" % " ".join(self.words(rng.randint(2, 6))))
            else:
                self.w("@item\n")
            self.item_body(depth)
        self.w("@end itemize\n\n")

    def enumerate(self, depth=0):
        rng = self.rng
        start = rng.choice(("", "", "", "a", "A", "3", "1."))
        self.w(("@enumerate %s\n" % start) if start else "@enumerate\n")
        for _ in range(rng.randint(2, 7)):
            self.w("@item\n")
            self.item_body(depth)
        self.w("@end enumerate\n\n")

    def table(self, depth=0):
        rng = self.rng
        kind = rng.choice(("table", "table", "table", "ftable", "vtable"))
        formatter = rng.choice(("@code", "@code", "@samp", "@var", "@asis", "@kbd", "@file"))
        self.w("@%s %s\n" % (kind, formatter))
        for _ in range(rng.randint(2, 6)):
            w = rng.choice(WORDS)
            r = rng.random()
            if r < 0.3:
                key = "--%s-%s" % (w, rng.choice(WORDS))
            elif r < 0.45:
                key = "%s @var{%s}" % (w, rng.choice(WORDS))
            else:
                key = "%s-%d" % (w, rng.randint(1, 99))
            self.w("@item %s\n" % key)
            if rng.random() < 0.15:
                self.w("@itemx %s-%d\n" % (rng.choice(WORDS), rng.randint(1, 99)))
            self.item_body(depth)
        self.w("@end %s\n\n" % kind)

    def definition(self):
        rng = self.rng
        self.serial += 1
        name = "%s-%s-%d" % (rng.choice(WORDS), rng.choice(WORDS), self.serial)
        args = " ".join(self.words(rng.randint(0, 3)))
        cls = rng.choice(TOPICS).lower()
        forms = (
            ("deffn", "@deffn %s %s %s" % (rng.choice(("Command", "{Interactive Command}", "Procedure")), name, args)),
            ("defun", "@defun %s %s &optional %s" % (name, args, rng.choice(WORDS))),
            ("defmac", "@defmac %s %s" % (name, args)),
            ("defspec", "@defspec %s [%s] %s" % (name, rng.choice(WORDS), args)),
            ("defvr", "@defvr {User Option} %s" % name),
            ("defvar", "@defvar %s" % name),
            ("defopt", "@defopt %s" % name),
            ("deftypefn", "@deftypefn {Library Function} int %s (int @var{%s}, char *%s)" % (name, rng.choice(WORDS), rng.choice(WORDS))),
            ("deftypefun", "@deftypefun {const char *} %s (void)" % name),
            ("deftypevr", "@deftypevr {Global Variable} long %s" % name),
            ("deftypevar", "@deftypevar int %s" % name),
            ("defcv", "@defcv Property %s %s" % (cls, name)),
            ("defivar", "@defivar %s %s" % (cls, name)),
            ("defop", "@defop Operation %s %s %s" % (cls, name, args)),
            ("defmethod", "@defmethod %s %s %s" % (cls, name, args)),
            ("deftypemethod", "@deftypemethod %s int %s (int %s)" % (cls, name, rng.choice(WORDS))),
            ("deftp", "@deftp {Data type} %s %s" % (name, args)),
        )
        kind, line = forms[rng.randrange(len(forms))]
        self.w(line.rstrip() + "\n")
        if kind in ("deffn", "defun") and rng.random() < 0.25:
            self.serial += 1
            other = "%s-%d" % (rng.choice(WORDS), self.serial)
            self.w((("@deffnx Command %s %s" % (other, args)) if kind == "deffn"
                    else ("@defunx %s %s" % (other, args))).rstrip() + "\n")
        self.fill(self.sentence(allow_refs=False) + self.sentence())
        self.w("@end %s\n\n" % kind)

    def conditional(self):
        rng, r = self.rng, self.rng.random()
        if r < 0.35:
            self.w("@ifset HASFEATURE\n")
            self.paragraph(2)
            self.w("@end ifset\n\n")
        elif r < 0.55:
            # Never read: whatever stands here gives no message.
            self.w("@ifclear HASFEATURE\nThis @unknowncommand{text} is skipped {unread.\n"
                   "@ifclear NESTED\n@end ifclear\n@end ifclear\n\n")
        elif r < 0.7:
            self.w("@ifclear UNSETFLAG\n")
            self.paragraph(1)
            self.w("@end ifclear\n\n")
        elif r < 0.85:
            self.w("@iftex\n@tex\n\\hbox{%s} $x^{%d}$\n@end tex\n@end iftex\n" % (rng.choice(WORDS), rng.randint(2, 9)))
        else:
            self.w("@ignore\n%s @xref{Nowhere at all} {\n@end ignore\n" % " ".join(self.words(8)))

    def quotation(self):
        self.w("@quotation\n")
        self.paragraph(2)
        self.w("@end quotation\n\n")

    def layout(self):
        rng, r = self.rng, self.rng.random()
        if r < 0.5:
            self.w("@sp 1\n")
        elif r < 0.75:
            self.w("@%s %s\n\n" % (rng.choice(("heading", "subheading", "subsubheading")), self.title()))
            self.paragraph()
        else:
            self.w("@set last-%s %s\n" % (rng.choice(WORDS), " ".join(self.words(3))))
            self.w("@c A variable of this node's own.\n")
            self.paragraph(2)

    def index_lines(self, chapter):
        rng = self.rng
        for _ in range(rng.randint(1, 3)):
            t = self.words(rng.randint(1, 3))
            if rng.random() < 0.1:
                t[0] = "@code{%s}" % t[0]
            self.w("@cindex %s %d\n" % (" ".join(t), chapter))
        if rng.random() < 0.25:
            self.w("@%s %s\n" % (rng.choice(("kindex", "kindex", "pindex", "vindex", "tindex", "opindex")),
                                 rng.choice(KEYS) if rng.random() < 0.5 else rng.choice(WORDS)))

    def body(self, budget, chapter):
        """Text of a node until it has about `budget` bytes."""
        rng, end = self.rng, self.size + budget
        self.paragraph()
        blocks = (self.paragraph, self.paragraph, self.paragraph, self.paragraph, self.example,
                  self.example, self.itemize, self.enumerate, self.table, self.definition,
                  self.conditional, self.quotation, self.layout)
        while self.size < end:
            rng.choice(blocks)()
            if rng.random() < 0.05:
                self.index_lines(chapter)

    # ---- nodes ---------------------------------------------------------------------------------

    def node_line(self, node):
        rng, r = self.rng, self.rng.random()
        if r < 0.15 and node.parent is not None and node.parent.planned:
            sibs = node.parent.children
            i = sibs.index(node)
            nxt = sibs[i + 1].name if i + 1 < len(sibs) else ""
            prev = sibs[i - 1].name if i > 0 else node.parent.name
            self.w("@node %s, %s, %s, %s\n" % (node.name, nxt, prev, node.parent.name))
        elif r < 0.18:
            self.w("@node %s,,,\n" % node.name)
        else:
            self.w("@node %s\n" % node.name)
        if rng.random() < 0.05:
            self.w("@c %s\n" % " ".join(self.words(5)))
        if rng.random() < 0.05:
            self.w("@cindex %s\n" % " ".join(self.words(2)))

    def menu(self, node):
        rng = self.rng
        self.w("@menu\n")
        for child in node.children:
            desc = " ".join(self.words(rng.randint(2, 7))).capitalize() + "."
            if rng.random() < 0.25:
                self.w("* %s: %s.  %s\n" % (" ".join(self.words(2)).capitalize(), child.name, desc))
            else:
                self.w("* %s::%s%s\n" % (child.name, " " * rng.randint(1, 12), desc))
            if rng.random() < 0.05:
                self.w("                  %s\n" % " ".join(self.words(4)))
            if rng.random() < 0.03:
                self.w("\n")
        self.w("@end menu\n\n")

    def write_node(self, node, chapter, leaf_budget):
        self.nodes += 1
        self.node_line(node)
        self.w("@%s %s\n" % (node.command, self.title()))
        if node.command in ("chapter", "appendix"):
            # Centred lines are rare in a real manual: a chapter's title page has one or two.
            self.w("@center %s\n\n" % self.title())
        self.index_lines(chapter)
        if node.children:
            for _ in range(self.rng.randint(1, 2)):
                self.paragraph()
            self.menu(node)
            for child in node.children:
                self.write_node(child, chapter, leaf_budget)
        else:
            self.body(int(leaf_budget * self.rng.uniform(0.5, 1.5)), chapter)

    def plan_chapter(self, top, number, leaves, appendix):
        """The node tree of one chapter with about `leaves` nodes of text."""
        rng = self.rng
        levels = APPENDIX_LEVELS if appendix else SUBNODE_LEVELS
        topic = rng.choice(TOPICS)
        label = "A" if appendix else str(number)
        chapter = Node("%s %s" % (topic, label), "appendix" if appendix else "chapter", top)
        top.children.append(chapter)
        if leaves > 1:
            sections = max(2, min(40, round(math.sqrt(leaves) * rng.uniform(0.7, 1.3))))
            share = max(1, (leaves - 1) // sections)
            for s in range(1, sections + 1):
                sec = Node("%s %s.%d" % (rng.choice(TOPICS), label, s), levels[0], chapter)
                chapter.children.append(sec)
                subs = share - 1 + rng.randint(-1, 1) if share > 1 else 0
                for k in range(1, subs + 1):
                    sub = Node("%s %s.%d.%d" % (rng.choice(TOPICS), label, s, k), levels[1], sec)
                    sec.children.append(sub)
                    if rng.random() < 0.06:
                        for m in range(1, rng.randint(2, 3) + 1):
                            sub.children.append(Node("%s %s.%d.%d.%d" % (rng.choice(TOPICS), label, s, k, m),
                                                     levels[2], sub))
        stack = [chapter]
        while stack:
            n = stack.pop()
            self.known.append(n.name)
            stack.extend(n.children)
        return chapter


def preamble(m):
    m.w("\\input scrivo   @c -*-scrivo-*-\n"
        "@c A manual written by the benchmark's generator.\n"
        "@setfilename bench.rtf\n"
        "@settitle The Generated Reference Manual\n"
        "@setchapternewpage odd\n"
        "@footnotestyle end\n"
        "@paragraphindent 3\n"
        "@set EDITION 4.2\n"
        "@set UPDATED 1 April 2026\n"
        "@set TOOL benchtool\n"
        "@set HASFEATURE\n"
        "@clear UNSETFLAG\n"
        "@macro prog @code{@value{TOOL}}\n"
        "@macro release edition @value{EDITION}\n"
        "@macro caution @strong{Caution:}\n"
        "@defindex op\n"
        "@synindex pg cp\n"
        "\n"
        "@titlepage\n"
        "@title The Generated Reference Manual\n"
        "@subtitle Edition @value{EDITION}\n"
        "@end titlepage\n\n")


def build(size_mb, seed):
    rng = random.Random(seed)
    target = int(size_mb * 1_000_000)
    m = Manual(rng, target)
    top = Node("Top", "top", None)
    top.planned = False                   # chapters are added while the text grows
    chapters = max(3, round(8 * math.sqrt(size_mb)))
    chapter_bytes = target / chapters
    leaves = max(1, round(chapter_bytes / (LEAF_BYTES * 1.08)))
    tail = 1000                           # the index nodes at the end

    # The node tree, chapter by chapter, so that cross references only name planned nodes.
    preface = Node("Preface", "unnumbered", top)
    top.children.append(preface)
    m.known.append(preface.name)
    preamble(m)
    m.w("@node Top\n" if rng.random() < 0.5 else "@node Top, Preface, (DIR), (DIR)\n")
    m.w("@top The Generated Reference Manual\n\n")
    m.paragraph(3)
    top_at = len(m.out)                   # the Top menu goes here once the chapters are known
    m.write_node(preface, 0, LEAF_BYTES)
    number = 0
    while True:
        number += 1
        remaining = target - m.size - tail
        appendix = remaining < 1.6 * chapter_bytes
        # The last chapter, an appendix, makes up the rest at the bytes per node seen so far.
        n = leaves if not appendix else max(1, round(remaining * m.nodes / m.size))
        chapter = m.plan_chapter(top, number, n, appendix)
        m.write_node(chapter, number, LEAF_BYTES)
        if appendix:
            break
    for name, _ in INDEX_NODES:
        top.children.append(Node(name, "unnumbered", top))
    top.planned = True
    for node, (name, index) in zip(top.children[-len(INDEX_NODES):], INDEX_NODES):
        m.node_line(node)
        m.w("@unnumbered %s\n\n@printindex %s\n\n" % (name, index))
    m.w("@bye\n")
    body, m.out = m.out, []
    m.menu(top)
    return "".join(body[:top_at]) + "".join(m.out) + "".join(body[top_at:])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--size", type=float, default=1.0, help="size in MB of 1,000,000 bytes (default 1)")
    ap.add_argument("--seed", type=int, default=1, help="seed of the random choices (default 1)")
    ap.add_argument("-o", "--output", help="file to write (default: standard output)")
    a = ap.parse_args()
    data = build(a.size, a.seed).encode("latin-1")
    if a.output:
        with open(a.output, "wb") as f:
            f.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
