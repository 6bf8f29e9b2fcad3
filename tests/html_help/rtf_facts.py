"""What the RTF says of each topic, read independently of the converter's translator."""
import re

JUMP = re.compile(rb"\{\\uldb ((?:[^{}]|\{[^{}]*\})*)\}\{\\v ([^{}]*)\}")


def group_end(rtf, start):
    """The index just past the group whose "{" stands at start."""
    depth, i = 0, start
    while i < len(rtf):
        c = rtf[i:i + 1]
        if c == b"\\":
            i += 2
            continue
        if c == b"{":
            depth += 1
        elif c == b"}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(rtf)


def plain(rtf_text):
    """The text an RTF fragment shows: escapes undone, control words and braces dropped."""
    text = re.sub(rb"\\'([0-9A-Fa-f]{2})", lambda m: b"\\x" + m.group(1), rtf_text)
    text = re.sub(rb"\\(tab|line) ?", b" ", text)
    text = re.sub(rb"\\[a-z]+-?[0-9]* ?", b"", text)
    text = text.replace(b"{", b"").replace(b"}", b"").replace(b"\n", b"")
    text = re.sub(rb"\\x([0-9A-Fa-f]{2})", lambda m: bytes([int(m.group(1), 16)]), text)
    return b" ".join(text.split())


def topics(rtf):
    """The text of each topic: from one \\page to the next."""
    return rtf.split(b"\\page")[1:]


def footnote(topic, mark):
    at = topic.find(mark + b"{\\footnote")
    if at < 0:
        return None
    return plain(topic[at + 1 + len(b"{\\footnote"):group_end(topic, at + 1) - 1])


def context_of(topic):
    c = footnote(topic, b"#")
    return c.decode("latin-1") if c is not None else ""


def title_of(topic):
    t = footnote(topic, b"$")
    if not t:
        k = footnote(topic, b"K") or b""
        t = k[2:] if k.startswith(b"K ") else k
    return t.strip().decode("cp1252", "replace")


def headings(topic):
    """Paragraphs that are exactly {\\fs24\\b X} or {\\b X}, X showing text."""
    count = 0
    for m in re.finditer(rb"\\pard(?:\\q[cr])?\{(\\fs24\\b |\\b )", topic):
        start = m.start() + len(m.group(0)) - len(m.group(1)) - 1
        end = group_end(topic, start)
        if topic[end:end + 4] == b"\\par" and plain(topic[start:end]):
            count += 1
    return count


def jumps(topic, contexts):
    """The jumps that lead somewhere: a label that shows text, and a context a
    topic has (without regard to case) or another help file that is named; a
    header's pointer into another file is none."""
    count = 0
    folded = {c.lower() for c in contexts}
    header_end = topic.find(b"\\line")  # the header's pointers end its first line
    for m in JUMP.finditer(topic):
        label, target = plain(m.group(1)), m.group(2).decode("latin-1")
        if not label:
            continue
        if m.start() < header_end and label.startswith(b"("):
            continue  # a pointer into another file, "(DIR)", is its name alone
        if " @" in target:
            if target.split(" @", 1)[1] not in ("", ".hlp"):
                count += 1
        elif target.lower() in folded:
            count += 1
    return count
