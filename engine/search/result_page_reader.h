#pragma once
// Reading one search result page: its result links (after the family's link
// filter) and its next-page link, and recording which sites they point to.
#include <QString>
#include <QStringList>

#include "engine/model/result_model.h"
#include "engine/search/search_engine.h"

struct TResultPageReading {
    QStringList Links;      // one per node the result expression selected, in document order
    bool HasNextPage = false;
    QString NextPageHref;   // link address of the first next-page node, as written
    QString ResultCount;    // inner text of the count expression's node, when one was asked for
};

// Parses the page and evaluates the family's expressions. `countExpression`
// is optional (no family uses one).
TResultPageReading ReadResultPage(const QString &pageText, const TSearchFamilyRules &rules,
                                  const QString &countExpression = QString());

// The address of the next result page, read against this page's address;
// empty when the page has no next-page link (or it has no address).
QString NextPageAddress(const QString &pageAddress, const TResultPageReading &reading);

// For each address not yet found: the first link to the same site sets
// Found, Page, Pos (1-based) and PageSize (the number of links).
// `results` is parallel to `addresses`.
void RecordResultLinks(const QStringList &links, int pageNumber, const QStringList &addresses,
                       TSearchResultArray &results);
