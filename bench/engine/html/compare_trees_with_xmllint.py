#!/usr/bin/env python3
"""Compares the reader's tree with libxml2's (xmllint --html) on small pages.

Each page names the differences it is expected to show; the script exits
non-zero when a page shows any other, or lacks an expected one. Kinds:
  elements  the elements in document order (names, attributes) differ
  nesting   the same elements, nested differently
  texts     the texts in document order differ
libxml2 implies html, head and body; both trees are compared without them.
(libxml2 also gives the HTML 4 boolean attributes such as "disabled" their
name as value where browsers give the empty value; the pages avoid them.)

The differences expected are the reader's own rules (no implied end tags, an
end tag without an open element of its name closes the current one, a
lower-case "<!doctype" is an element) and the references libxml2 does not
know (the legacy names browsers take without ";", and the names newer than
HTML 4).

Usage: compare_trees_with_xmllint.py BUILD_DIR      (needs libxml2-utils)
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PAGES = [
    ("bare ampersand in text",
     '<div id="res"><ol><li>Customize & Buy <a href="/1">One</a></li>'
     '<li>AT&T wins; ok <a href="/2">Two</a></li><li>&copy; 2014 <a href="/3">Three</a></li></ol></div>',
     set()),
    ("valueless attributes",
     '<div><a data-nolog href="/x">X</a> <input data-x name="q"> <a href="/y" hidden>Y</a></div>',
     set()),
    ("text decoded once under a utf-8 declaration",
     '<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8"><title>Caf\u00e9</title>'
     '</head><body><div><a href="https://caf\u00e9-berlin.de/b\u00fccher">B\u00fccher \u2013 Caf\u00e9</a>'
     '</div></body></html>',
     set()),
    ("references in values and text",
     '<div><a href="/search?q=fellow&page=2&amp;qid=5&amp;amp;x">Next &raquo;</a>'
     '<p>&eacute;t&eacute; &mdash; &hellip;&nbsp;&#8211;&#x41;&#66 &lt;b&gt; &amp;amp;</p></div>',
     set()),
    ("names libxml2 does not know",
     '<div><p>&copy 2014 &notit; &fjlig; &ampx</p><a href="?a=1&copy=2&reg;3">x</a></div>',
     {"texts"}),
    ("no implied end tags",
     '<div><p>a<p>b</div><ul><li>x<li>y</ul>',
     {"nesting"}),
    ("end tag without an open element",
     '<div><b>x</i></b><span>y</span></div>',
     {"nesting"}),
    ("lower-case doctype",
     '<!doctype html><div>x</div>',
     {"elements"}),
]

WRAPPERS = {"html", "head", "body"}


def fold(text):
    # ASCII whitespace only: a no-break space is a character of the text.
    return " ".join(w for w in re.split(r"[ \t\n\r\f]+", text) if w)


def parse_dump(text):
    """(depth, kind, value) lines of dump_tree's output, wrappers removed."""
    nodes = []
    wrapper_depths = []
    for line in text.splitlines():
        depth = (len(line) - len(line.lstrip(" "))) // 2
        body = line.strip()
        while wrapper_depths and wrapper_depths[-1] >= depth:
            wrapper_depths.pop()
        shift = len(wrapper_depths)
        if body.startswith('"'):
            nodes.append((depth - shift, "text", body[1:-1]))
            continue
        if body.split(" ", 1)[0] in WRAPPERS:
            wrapper_depths.append(depth)
            continue
        nodes.append((depth - shift, "element", body))
    return nodes


def libxml2_nodes(path):
    xml = subprocess.run(["xmllint", "--html", "--xmlout", "--nonet", path],
                         capture_output=True, check=True).stdout
    root = ET.fromstring(xml)
    nodes = []

    def text_node(text, depth):
        folded = fold(text or "")
        if folded:
            if nodes and nodes[-1][1] == "text" and nodes[-1][0] == depth:
                nodes[-1] = (depth, "text", nodes[-1][2] + " " + folded)
            else:
                nodes.append((depth, "text", folded))

    def walk(element, depth):
        tag = element.tag
        inner = depth
        if tag not in WRAPPERS:
            attributes = "".join(f' {k}="{v}"' for k, v in sorted(element.attrib.items()))
            nodes.append((depth, "element", tag + attributes))
            inner = depth + 1
        text_node(element.text, inner)
        for child in element:
            walk(child, inner)
            text_node(child.tail, inner)

    walk(root, 0)
    return nodes


def differences(ours, theirs):
    kinds = set()
    elements = lambda ns: [v for _, k, v in ns if k == "element"]
    shape = lambda ns: [(d, v) for d, k, v in ns if k == "element"]
    texts = lambda ns: [v for _, k, v in ns if k == "text"]
    if elements(ours) != elements(theirs):
        kinds.add("elements")
    elif shape(ours) != shape(theirs):
        kinds.add("nesting")
    if texts(ours) != texts(theirs):
        kinds.add("texts")
    return kinds


def show(nodes):
    return "\n".join(f'{"  " * d}{v if k == "element" else repr(v)}' for d, k, v in nodes)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    dump = os.path.join(build, "bench", "engine", "html", "dump_tree")
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for label, html, expected in PAGES:
            path = os.path.join(work, "page.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write(html)
            ours = parse_dump(subprocess.run([dump, path], capture_output=True, check=True,
                                             text=True, encoding="utf-8").stdout)
            theirs = libxml2_nodes(path)
            found = differences(ours, theirs)
            ok = found == expected
            failed += not ok
            print(f'{"ok  " if ok else "FAIL"} {label}: {", ".join(sorted(found)) or "same tree"}'
                  f'{"" if ok else " (expected " + (", ".join(sorted(expected)) or "same tree") + ")"}')
            if found or not ok:
                print("     reader:\n" + "\n".join("       " + l for l in show(ours).splitlines()))
                print("     libxml2:\n" + "\n".join("       " + l for l in show(theirs).splitlines()))
    print(f"{len(PAGES) - failed} of {len(PAGES)} pages as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
