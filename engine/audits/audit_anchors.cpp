// link-text and crawlable-links: what a crawler makes of the page's <a>
// elements.
#include "engine/audits/page_audits_run.h"

#include <QSet>

namespace {

constexpr int kListedLinks = 20;

// Link texts that say nothing about their target, English and German.
const QSet<QString> &vagueTexts()
{
    static const QSet<QString> texts = {
        u"click here"_qs, u"click this"_qs, u"go"_qs, u"here"_qs, u"information"_qs, u"learn more"_qs,
        u"more"_qs, u"more info"_qs, u"more information"_qs, u"right here"_qs, u"read more"_qs,
        u"see more"_qs, u"start"_qs, u"this"_qs,
        u"hier"_qs, u"mehr"_qs, u"weiterlesen"_qs, u"hier klicken"_qs, u"klicke hier"_qs,
        u"klicken sie hier"_qs, u"mehr erfahren"_qs};
    return texts;
}

QString collapsed(const QString &text)
{
    return text.simplified();
}

// Longer than any vague text, counting no blanks (spares most links the copies).
bool tooLongToBeVague(const QString &text)
{
    int letters = 0;
    for (QChar c : text)
        if (!c.isSpace() && ++letters > 24)
            return true;
    return false;
}

QStringView withoutFragment(const QString &address)
{
    const qsizetype hash = address.indexOf(u'#');
    return hash < 0 ? QStringView(address) : QStringView(address).left(hash);
}

// Both addresses as the browser resolved them: equal up to the fragment.
bool sameDocument(const QString &href, const QString &page)
{
    return withoutFragment(href) == withoutFragment(page);
}

// The address without any blank, as browsers read a javascript: address.
QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

void listLimited(TAuditResult &result, int &listed, const QString &line)
{
    if (listed++ < kListedLinks)
        result.Details << line;
}

void noteMore(TAuditResult &result, int listed)
{
    if (listed > kListedLinks)
        result.Details << QStringLiteral("... and %1 more").arg(listed - kListedLinks);
}

} // namespace

TAuditResult Audit_Link_Text(const TAuditInput &input)
{
    TAuditResult result;
    result.Verdict = TAuditVerdict::Pass;
    const QString page = input.Snapshot.DocumentUrl.isEmpty() ? input.EffectiveUrl() : input.Snapshot.DocumentUrl;
    int listed = 0;
    for (const TAuditAnchor &anchor : input.Snapshot.Anchors) {
        if (!anchor.HasHref || tooLongToBeVague(anchor.Text))
            continue;
        const QString text = collapsed(anchor.Text).toLower();
        if (!vagueTexts().contains(text))
            continue;
        const QString href = anchor.Href.trimmed();
        if (href.isEmpty())
            continue;
        const QString lower = href.toLower();
        if (lower.startsWith(u"javascript:") || lower.startsWith(u"mailto:") || lower.startsWith(u"tel:"))
            continue;
        if (anchor.Rel.toLower().split(u' ', Qt::SkipEmptyParts).contains(u"nofollow"_qs))
            continue; // not followed, so its text tells a crawler nothing
        if (!anchor.ResolvedHref.isEmpty() && sameDocument(anchor.ResolvedHref, page))
            continue; // a jump within the page
        result.Verdict = TAuditVerdict::Fail;
        listLimited(result, listed, QStringLiteral("\"%1\" -> %2").arg(collapsed(anchor.Text), href));
    }
    noteMore(result, listed);
    return result;
}

TAuditResult Audit_Crawlable_Links(const TAuditInput &input)
{
    TAuditResult result;
    result.Verdict = TAuditVerdict::Pass;
    int listed = 0;
    for (const TAuditAnchor &anchor : input.Snapshot.Anchors) {
        if (!anchor.Role.isEmpty())
            continue; // declared as something else than a link (a button, a tab)
        const QString href = withoutBlanks(anchor.Href);
        const bool noHref = !anchor.HasHref || href.isEmpty();
        const bool script = href.startsWith(u"javascript:", Qt::CaseInsensitive);
        if (noHref && !anchor.HasOnclick)
            continue; // a plain placeholder or a named anchor
        if (!noHref && !script)
            continue;
        result.Verdict = TAuditVerdict::Fail;
        const QString text = collapsed(anchor.Text).left(80);
        listLimited(result, listed,
                    noHref ? QStringLiteral("<a onclick> without href: \"%1\"").arg(text)
                           : QStringLiteral("<a href=\"%1\">: \"%2\"").arg(anchor.Href.trimmed().left(120), text));
    }
    noteMore(result, listed);
    return result;
}
