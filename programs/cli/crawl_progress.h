#pragma once
// Shows a crawl's progress: one line redrawn in place on a terminal (pages
// done and queued, pages per second, errors, time left), or JSON lines for a
// program that started the crawl (--progress-lines):
//
//   {"event":"progress","stage":"crawl","done":120,"queued":880,"errors":2,"pagesPerSecond":41.5,"secondsLeft":21}
//   {"event":"message","kind":"information","text":"..."}
//   {"event":"finished","outcome":"finished"|"interrupted"|"failed","exitStatus":0}
#include <QString>

#include <cstdio>

#include "engine/crawl/site_crawler.h"

class TCrawlProgressView {
public:
    TCrawlProgressView(std::FILE *stream, bool lines);

    void Show(const TCrawlProgress &progress);
    void Message(const QString &text);
    // Ends the line on a terminal; the "finished" event for lines.
    void Done(const char *outcome, int exitStatus);

private:
    std::FILE *FStream;
    bool FLines;
    bool FTerminal;
    bool FOpen = false; // a progress line is on the terminal
};
