/*
 * Builds the HTML of a search result page in the markup of Google, Yahoo or Bing. ResultPage
 * dispatches on the engine to one builder per family. Each builder writes one result element per
 * link in the order given. It writes a next-page link only when next is not empty. Google and
 * Yahoo pages also carry a link outside the result list that is not a result.
 */
#include "tests/support/result_pages.h"

namespace {

QByteArray googlePage(const QList<QByteArray> &links, const QByteArray &next)
{
    QByteArray page = "<!DOCTYPE html><html><head><title>q - Google Search</title></head><body>\n"
                      "<div id=\"ires\"><ol>\n";
    for (const QByteArray &link : links)
        page += "<li><div class=\"g\"><h3 class=\"r\"><a href=\"/url?q=" + link
                + "&amp;sa=U&amp;ved=0ahUKEw\">A result</a></h3><div class=\"s\">Snippet text</div></div></li>\n";
    // An ad and a news block that are not organic results.
    page += "</ol></div><div class=\"ads\"><h3 class=\"r\"><a href=\"http://ad.example/\">Ad</a></h3></div>\n";
    // Besides the link to next, the navigation table always has a fixed link to "/search?page3".
    if (!next.isEmpty())
        page += "<table id=\"nav\"><tr><td><b>1</b></td><td><a class=\"fl\" href=\"" + next
                + "\">2</a></td><td><a class=\"fl\" href=\"/search?page3\">3</a></td></tr></table>\n";
    return page + "</body></html>\n";
}

QByteArray yahooPage(const QList<QByteArray> &links, const QByteArray &next)
{
    QByteArray page = "<html><head><title>Yahoo Search Results</title></head><body><div id=\"main\">"
                      "<div id=\"web\"><ol>\n";
    for (const QByteArray &link : links)
        page += "<li><div class=\"res\"><div><h3><a class=\"yschttl\" href=\"" + link
                + "\">A result</a></h3></div><div class=\"abstr\">Abstract</div></div></li>\n";
    page += "</ol></div>";
    // Without next, no pager div is written at all.
    if (!next.isEmpty())
        page += "<div id=\"pg\"><a class=\"next\" href=\"" + next + "\">Next &gt;</a></div>";
    return page + "</div><h3><a href=\"http://not-a-result.example/\">Also try</a></h3></body></html>\n";
}

QByteArray bingPage(const QList<QByteArray> &links, const QByteArray &next)
{
    QByteArray page = "<html><head><title>Bing</title></head><body><ol id=\"b_results\">\n";
    for (const QByteArray &link : links)
        page += "<li class=\"b_algo\"><h2><a href=\"" + link + "\">A result</a></h2><p>Caption</p></li>\n";
    // The current-page item has no href and is always written, so the pager list is there even
    // when no next link follows.
    page += "<li class=\"b_pag\"><nav><ul><li><a class=\"sb_bp\">1</a></li>";
    if (!next.isEmpty())
        page += "<li><a href=\"" + next + "\">2</a></li>";
    return page + "</ul></nav></li></ol></body></html>\n";
}

} // namespace

QByteArray ResultPage(TSearchEngine engine, const QList<QByteArray> &links, const QByteArray &next)
{
    switch (engine) {
    case seGoogle: return googlePage(links, next);
    case seYahoo: return yahooPage(links, next);
    case seBing: return bingPage(links, next);
    }
    // Reached only for a value outside the three cases; the page is then empty.
    return {};
}
