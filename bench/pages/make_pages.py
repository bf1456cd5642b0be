#!/usr/bin/env python3
"""Writes the large pages the analysis is timed on (never committed):

  make_pages.py big  SIZE_MB FILE   paragraphs, lists, links, images, bold text
  make_pages.py deep DEPTH FILE     elements nested DEPTH deep, text at each level

Time a run with, for example:
  /usr/bin/time -v pagewright-cli analyze --page FILE --keyword coffee \
      --keyword roast --keyword beans --keyword home --no-validate --no-search --no-rank
"""
import random
import sys

WORDS = ("coffee roast beans home green brown crack cooling flavour aroma origin "
         "kettle grinder pan oven drum batch light medium dark chaff smoke").split()


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def big(size_mb, path):
    rng = random.Random(1)
    target = int(size_mb * 1024 * 1024)
    with open(path, "w", encoding="utf-8") as out:
        out.write("<!DOCTYPE html><html><head><title>Home coffee roasting</title>"
                  "<meta name='description' content='roasting coffee beans at home'>"
                  "<meta name='keywords' content='coffee, roast, beans'></head><body>\n")
        written = 0
        section = 0
        while written < target:
            section += 1
            block = [f"<h2>Section {section}: {sentence(rng, 4)}</h2>\n<p>"]
            for _ in range(20):
                block.append(sentence(rng, 12) + " <b>" + sentence(rng, 2) + "</b> ")
                block.append(f"<a href='https://example.com/{section}/{rng.randint(0, 999)}'>"
                             + sentence(rng, 3) + "</a> ")
            block.append("</p>\n<ul>")
            for _ in range(5):
                block.append("<li>" + sentence(rng, 6) + "</li>")
            block.append(f"</ul><img src='pic{section}.png' alt='{sentence(rng, 3)}'>\n")
            text = "".join(block)
            out.write(text)
            written += len(text)
        out.write("</body></html>\n")


def deep(depth, path, tag="div"):
    with open(path, "w", encoding="utf-8") as out:
        out.write("<!DOCTYPE html><html><head><title>Deep coffee</title></head><body>")
        for level in range(depth):
            out.write(f"<{tag}>c{level % 10} ")
        out.write("coffee")
        out.write(f"</{tag}>" * depth)
        out.write("</body></html>\n")


if __name__ == "__main__":
    kind, amount, file = sys.argv[1], sys.argv[2], sys.argv[3]
    if kind == "big":
        big(float(amount), file)
    else:
        deep(int(amount), file, sys.argv[4] if len(sys.argv) > 4 else "div")
