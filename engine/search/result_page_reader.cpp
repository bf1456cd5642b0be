/*
 * Turns one result page's HTML into a TResultPageReading by parsing it once and running the
 * family's result, next-page and optional count expressions against the same document. The search
 * worker then passes the reading's links to RecordResultLinks and its next-page link to
 * NextPageAddress.
 */
#include "engine/search/result_page_reader.h"

#include "base/text/regex_match.h"
#include "engine/html/html_reader.h"
#include "engine/html/xpath.h"
#include "base/url/url_functions.h"

TResultPageReading ReadResultPage(const QString &pageText, const TSearchFamilyRules &rules,
                                  const QString &countExpression)
{
    TResultPageReading reading;
    const std::unique_ptr<TDocument> document = TXHTMLParser().parseString(pageText);

    TNodeArray nodes;
    XPathFindElements(nodes, rules.ResultExpression, document.get());
    reading.Links.reserve(qsizetype(nodes.size()));
    // Links keep the order of the selected nodes, so a link's index plus one is its place on the
    // page.
    for (const TNode *node : nodes) {
        QString link = GetElementHref(node);
        if (!rules.LinkFilter.isEmpty()) {
            // Redirect links ("/url?q=REAL&sa=U") stand for the address they carry.
            const TStringArray matches = PregMatchStrings(rules.LinkFilter, link, 1);
            // When the filter does not match, the link is kept as written.
            if (!matches.isEmpty())
                link = matches.front();
        }
        reading.Links.append(link);
    }

    nodes.clear();
    XPathFindElements(nodes, rules.NextPageExpression, document.get());
    if (!nodes.empty()) {
        reading.HasNextPage = true;
        // Only the first next-page node counts; any later ones are ignored.
        reading.NextPageHref = GetElementHref(nodes.front());
    }

    if (!countExpression.isEmpty()) {
        nodes.clear();
        XPathFindElements(nodes, countExpression, document.get());
        if (!nodes.empty())
            reading.ResultCount = GetNodeInnerText(nodes.front());
    }
    return reading;
}

QString NextPageAddress(const QString &pageAddress, const TResultPageReading &reading)
{
    // A next-page node without an address would only fetch this page again.
    if (!reading.HasNextPage || reading.NextPageHref.trimmed().isEmpty())
        return {};
    // The next-page link is read against this page's address, since a link on the page may be
    // relative.
    return GetFullUrl(pageAddress, reading.NextPageHref);
}

void RecordResultLinks(const QStringList &links, int pageNumber, const QStringList &addresses,
                       TSearchResultArray &results)
{
    const int pageSize = int(links.size());
    // Links are walked in page order and found addresses are skipped, so each address takes its
    // first similar link, while one link can still mark several addresses. With three links where
    // only the second matches, Pos is 2 and PageSize 3.
    for (int place = 1; place <= pageSize; ++place) {
        const QString &link = links[place - 1];
        for (qsizetype u = 0; u < addresses.size() && u < results.size(); ++u) {
            TSearchResult &result = results[u];
            if (result.Found || !SimilarURL(link, addresses[u]))
                continue;
            result.Found = true;
            result.Page = pageNumber;
            result.Pos = place;
            result.PageSize = pageSize;
        }
    }
}
