/*
 * Builds the page as one string: a head with a charset meta, an entity-bearing title, a style, and
 * a script whose body holds "<", ">" and "&&" that a reader must not take as markup. Then come
 * `blocks` result blocks inside div#res and a footer link. Block i carries i in its link, title
 * and cite. Every tenth block (i % 10 == 0) adds an inline script, so the default 3000 blocks add
 * 300 scripts.
 */
#include "bench/engine/html/result_page.h"

QString MakeResultPage(int blocks)
{
    QString page;
    // Roughly 340 characters per block plus 4096 for the head and footer, so the appends below
    // rarely reallocate; it is an estimate, not a bound.
    page.reserve(blocks * 340 + 4096);
    page += QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
        "<title>example &amp; query - Search</title>\n"
        "<style>body{margin:0} .g{margin:1em 0} a>b{color:#1a0dab}</style>\n"
        "<script>window.q={a:1,b:[1,2,3]};if(a<b&&c>d){f()}</script>\n</head>\n<body>\n<div id=\"res\">\n");
    for (int i = 0; i < blocks; ++i) {
        const QString n = QString::number(i);
        page += QStringLiteral("<div class=\"g\">\n <h3 class=\"r\"><a href=\"/url?q=http://www.site") + n +
                QStringLiteral(".example.com/page/") + n +
                QStringLiteral("&amp;sa=U&amp;ved=0ahUKE\" onmousedown=\"return rwt(this,'','','')\">Result ") + n +
                QStringLiteral(" title &amp; more &#8211; caf\u00c3\u00a9</a></h3>\n"
                               " <div class=\"s\"><cite>www.site") + n +
                QStringLiteral(".example.com/page</cite>&nbsp;<span class=\"st\">Snippet text for result ") + n +
                QStringLiteral(" with <b>keyword</b>&nbsp;and &quot;quotes&quot; &lt;tags&gt; ...</span></div>\n");
        if (i % 10 == 0)
            page += QStringLiteral(" <script>(function(){var x=") + n +
                    QStringLiteral(";if(x<10&&x>2){g(x)}})();</script>\n");
        page += QStringLiteral("</div>\n");
    }
    page += QStringLiteral("</div>\n<div id=\"foot\"><a href=\"/search?q=example&amp;start=10\">Next</a></div>\n"
                           "</body></html>\n");
    return page;
}
