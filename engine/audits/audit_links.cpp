/*
 * Collects the canonical and alternate links the checks read, and tests their rel and hreflang.
 * Both collectors put the snapshot's <link> elements first and the Link-header links after them.
 * Header links are added only when an HTTP answer was received. Head_And_Header_Links keeps only
 * the <link> elements in <head>. Has_Rel compares whole blank-separated rel tokens without regard
 * to case, and Is_Hreflang_Link builds on it.
 */
#include "engine/audits/audit_links.h"

#include "engine/audits/link_header.h"

#include <QRegularExpression>

QList<TAuditLink> Head_And_Header_Links(const TAuditInput &input)
{
    QList<TAuditLink> links;
    for (const TAuditLink &link : input.Snapshot.Links)
        if (link.InHead) // search engines ignore these links in the body
            links.append(link);
    if (input.Answer.Received)
        links += Links_From_Link_Headers(input.Answer.HeaderValues("link"));
    return links;
}

QList<TAuditLink> All_Links(const TAuditInput &input)
{
    QList<TAuditLink> links = input.Snapshot.Links;
    if (input.Answer.Received)
        links += Links_From_Link_Headers(input.Answer.HeaderValues("link"));
    return links;
}

bool Has_Rel(const TAuditLink &link, QStringView rel)
{
    static const QRegularExpression blanks(u"\\s+"_qs);
    // Whole tokens only: rel="Alternate stylesheet" matches "alternate", but "alternates" does
    // not.
    for (const QString &token : link.Rel.split(blanks, Qt::SkipEmptyParts))
        if (token.compare(rel, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Is_Hreflang_Link(const TAuditLink &link)
{
    return link.HasHreflang && Has_Rel(link, u"alternate");
}
