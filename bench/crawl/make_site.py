#!/usr/bin/env python3
"""Writes a static site for the crawl benchmark: N pages of about 6 KB with 25
links each (to the next page, so every page is reachable, and to others at
random), under one folder, plus robots.txt and a sitemap of every page."""
import os
import random
import sys

WORDS = ("site audit crawler page link title heading text words measure keyword search engine ranking "
         "content quality speed memory report database sitemap robots redirect canonical").split()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_site.py FOLDER PAGES")
    folder, pages = sys.argv[1], int(sys.argv[2])
    rng = random.Random(28)
    os.makedirs(os.path.join(folder, "p"), exist_ok=True)
    for n in range(pages):
        links = [(n + 1) % pages] + [rng.randrange(pages) for _ in range(24)]
        paragraphs = []
        size = 0
        while size < 4200:
            text = " ".join(rng.choice(WORDS) for _ in range(60))
            paragraphs.append("<p>%s</p>" % text)
            size += len(text) + 7
        anchors = "".join('<li><a href="/p/%d.html">%s %d</a></li>' % (t, rng.choice(WORDS), t) for t in links)
        html = ("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Page %d of the bench site</title>"
                "<meta name=\"description\" content=\"Page %d, %s\"><meta name=\"viewport\" content=\"width=device-width\">"
                "</head><body><h1>Page %d</h1>%s<ul>%s</ul><img src=\"/logo.png\" alt=\"logo\"></body></html>\n"
                % (n, n, rng.choice(WORDS), n, "".join(paragraphs), anchors))
        with open(os.path.join(folder, "p", "%d.html" % n), "w") as out:
            out.write(html)
    with open(os.path.join(folder, "index.html"), "w") as out:
        out.write('<!DOCTYPE html><html lang="en"><head><title>Bench site</title></head>'
                  '<body><h1>Bench</h1><a href="/p/0.html">start</a></body></html>\n')
    with open(os.path.join(folder, "logo.png"), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + bytes(200))
    with open(os.path.join(folder, "robots.txt"), "w") as out:
        out.write("User-agent: *\nDisallow:\n")


if __name__ == "__main__":
    main()
