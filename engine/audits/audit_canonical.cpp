// canonical: the page names at most one canonical address, an absolute and
// valid one, that is neither a language alternate nor the site's root for a
// page below it.
#include "engine/audits/audit_links.h"

#include <QSet>
#include <QUrl>

namespace {

// Normalises an address for comparison by dropping the fragment and resolving "." and ".."
// segments, so "/a/./b#x" and "/a/b" become equal.
QString withoutFragment(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments).toString();
}

} // namespace

TAuditResult Audit_Canonical(const TAuditInput &input)
{
    TAuditResult result;
    const QList<TAuditLink> links = Head_And_Header_Links(input);
    const QUrl page(input.EffectiveUrl());
    QList<QString> canonicals; // raw
    QSet<QString> resolved;
    QSet<QString> alternates;
    for (const TAuditLink &link : links) {
        if (Is_Hreflang_Link(link)) {
            // Alternates are resolved against the page, so relative hreflang hrefs can still match
            // an absolute canonical below.
            alternates.insert(withoutFragment(page.resolved(QUrl(link.Href.trimmed()))));
            continue;
        }
        if (!Has_Rel(link, u"canonical"))
            continue;
        canonicals.append(link.Href.trimmed());
        // The set drops duplicates: several canonical links that resolve to one address count as
        // one and do not fail the check below.
        resolved.insert(withoutFragment(page.resolved(QUrl(link.Href.trimmed()))));
    }
    // With no canonical link the result keeps its default verdict, and no check follows.
    if (canonicals.isEmpty())
        return result;
    result.Verdict = TAuditVerdict::Pass;
    auto fail = [&](const QString &why) {
        result.Verdict = TAuditVerdict::Fail;
        result.Details << why;
        return result;
    };
    if (resolved.size() > 1) {
        QStringList all(resolved.begin(), resolved.end());
        all.sort();
        return fail(QStringLiteral("Several canonical addresses that differ: %1").arg(all.join(u", ")));
    }
    // Only the first raw href is checked further, since every other one resolved to the same
    // address.
    const QString &raw = canonicals.front();
    const QUrl canonical(raw, QUrl::StrictMode);
    if (raw.isEmpty() || !canonical.isValid())
        return fail(QStringLiteral("Not a valid address: \"%1\"").arg(raw));
    // A relative href fails here even though it resolved above. An absolute one without a host,
    // such as "mailto:x", counts as invalid.
    if (canonical.isRelative() || canonical.host().isEmpty()) {
        if (canonical.isRelative())
            return fail(QStringLiteral("Not an absolute address: \"%1\"").arg(raw));
        return fail(QStringLiteral("Not a valid address: \"%1\"").arg(raw));
    }
    const QString scheme = canonical.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return fail(QStringLiteral("Not a valid address: \"%1\"").arg(raw));
    const QString target = withoutFragment(canonical);
    // An alternate may be the canonical only when it is the page itself, as with a
    // self-referencing hreflang.
    if (alternates.contains(target) && target != withoutFragment(page))
        return fail(QStringLiteral("Points at a language alternate of the page: %1").arg(raw));
    const QString canonicalPath = canonical.path().isEmpty() ? u"/"_qs : canonical.path();
    const QString pagePath = page.path().isEmpty() ? u"/"_qs : page.path();
    if (canonical.scheme().compare(page.scheme(), Qt::CaseInsensitive) == 0
        && canonical.host().compare(page.host(), Qt::CaseInsensitive) == 0 && canonical.port() == page.port()
        && canonicalPath == u"/" && pagePath != u"/")
        return fail(QStringLiteral("Points at the site's root instead of this page: %1").arg(raw));
    result.Details << QStringLiteral("Canonical address: %1").arg(raw);
    return result;
}
