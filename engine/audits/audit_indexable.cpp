// indexable: a robots meta element or an X-Robots-Tag header that keeps the
// page out of the index, for every crawler or for one of the project's
// search engines.
#include "engine/audits/page_audits_run.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The crawler names of the engines the project asks (Google, Bing, Yahoo).
bool isOurCrawler(const QString &name)
{
    static const QStringList crawlers = {u"googlebot"_qs, u"googlebot-news"_qs, u"bingbot"_qs, u"msnbot"_qs,
                                         u"slurp"_qs};
    return crawlers.contains(name);
}

// "unavailable_after: <date>" blocks once the date has passed.
bool unavailableAfterPassed(const QString &date)
{
    const QString text = date.trimmed();
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!when.isValid()) {
        // "25 Jun 2010 15:00:00 PST" and similar: the date part decides.
        const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() >= 3)
            when = QLocale::c().toDateTime(parts.mid(0, 3).join(u' '), u"d MMM yyyy"_qs);
    }
    return when.isValid() && when < QDateTime::currentDateTimeUtc();
}

// The blocking directive among comma-separated `directives`; empty when none.
QString blockingDirective(const QString &directives)
{
    for (const QString &raw : directives.split(u',')) {
        const QString directive = raw.trimmed().toLower();
        if (directive == u"noindex" || directive == u"none")
            return directive;
        if (directive.startsWith(u"unavailable_after") && directive.contains(u':')
            && unavailableAfterPassed(raw.trimmed().mid(raw.trimmed().indexOf(u':') + 1)))
            return u"unavailable_after"_qs;
    }
    return QString();
}

// One X-Robots-Tag value: "noindex", "googlebot: noindex, nofollow",
// "unavailable_after: 25 Jun 2010 15:00:00 PST", or several crawlers'
// directives in a row ("googlebot: noindex, otherbot: nofollow").
QString blockingHeaderDirective(const QString &value, QString &crawler)
{
    QString current; // empty: every crawler
    const QStringList tokens = value.split(u',');
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        QString token = tokens[i].trimmed();
        const qsizetype colon = token.indexOf(u':');
        if (colon > 0) {
            const QString head = token.left(colon).trimmed().toLower();
            if (head != u"unavailable_after" && head != u"max-snippet" && head != u"max-image-preview"
                && head != u"max-video-preview") {
                current = head;
                token = token.mid(colon + 1).trimmed();
            }
        }
        if (!current.isEmpty() && !isOurCrawler(current))
            continue;
        QString directive = token;
        // A date holds commas of its own ("Tue, 25 Jun 2010 ...").
        if (token.toLower().startsWith(u"unavailable_after") && i + 1 < tokens.size())
            directive = token + u',' + tokens[i + 1];
        const QString blocking = blockingDirective(directive);
        if (!blocking.isEmpty()) {
            crawler = current;
            return blocking;
        }
    }
    return QString();
}

} // namespace

TAuditResult Audit_Indexable(const TAuditInput &input)
{
    TAuditResult result;
    // An error answer is no page a search engine indexes; what its body
    // says about indexing is about the error page.
    if (input.Answer.Received && input.Answer.Status >= 400) {
        result.Details << QStringLiteral("The server answered HTTP status %1: an error answer is not indexed")
                              .arg(input.Answer.Status);
        return result;
    }
    result.Verdict = TAuditVerdict::Pass;
    for (const TAuditMeta &meta : input.Snapshot.Metas) {
        const QString name = meta.Name.trimmed().toLower();
        if (name != u"robots" && !isOurCrawler(name))
            continue;
        const QString blocking = blockingDirective(meta.Content);
        if (blocking.isEmpty())
            continue;
        result.Verdict = TAuditVerdict::Fail;
        result.Details << QStringLiteral("<meta name=\"%1\" content=\"%2\"> keeps the page out of the index")
                              .arg(meta.Name.trimmed(), meta.Content.trimmed());
    }
    if (input.Answer.Received) {
        for (const QByteArray &value : input.Answer.HeaderValues("x-robots-tag")) {
            QString crawler;
            const QString text = QString::fromLatin1(value).trimmed();
            if (blockingHeaderDirective(text, crawler).isEmpty())
                continue;
            result.Verdict = TAuditVerdict::Fail;
            result.Details << QStringLiteral("X-Robots-Tag: %1 keeps the page out of the index").arg(text);
        }
    }
    return result;
}
