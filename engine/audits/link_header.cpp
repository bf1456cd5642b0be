/*
 * Parses HTTP Link header values into audit links, keeping only those whose rel includes canonical
 * or alternate. Each value is read as Latin-1 and scanned for a <target> followed by
 * semicolon-separated parameters, up to the next comma outside quotes. Of the parameters, only rel
 * and hreflang are kept.
 */
#include "engine/audits/link_header.h"

QList<TAuditLink> Links_From_Link_Headers(const QList<QByteArray> &values)
{
    QList<TAuditLink> links;
    for (const QByteArray &value : values) {
        const QString text = QString::fromLatin1(value);
        qsizetype at = 0;
        // Stops once 1000 links are kept, counted across all values together.
        while (links.size() < 1000) {
            const qsizetype open = text.indexOf(u'<', at);
            if (open < 0)
                break;
            const qsizetype close = text.indexOf(u'>', open);
            if (close < 0)
                break;
            TAuditLink link;
            link.Href = text.mid(open + 1, close - open - 1).trimmed();
            // Parameters up to the next link (a comma outside quotes).
            qsizetype end = close + 1;
            bool quoted = false;
            for (; end < text.size(); ++end) {
                if (text[end] == u'"')
                    quoted = !quoted;
                else if (text[end] == u',' && !quoted)
                    break;
            }
            for (const QString &parameter : text.mid(close + 1, end - close - 1).split(u';', Qt::SkipEmptyParts)) {
                const qsizetype equals = parameter.indexOf(u'=');
                if (equals < 0)
                    continue;
                const QString name = parameter.left(equals).trimmed().toLower();
                QString content = parameter.mid(equals + 1).trimmed();
                // Strips one pair of surrounding quotes, so rel="canonical" and rel=canonical give
                // the same value.
                if (content.size() >= 2 && content.startsWith(u'"') && content.endsWith(u'"'))
                    content = content.mid(1, content.size() - 2);
                if (name == u"rel")
                    link.Rel = content;
                else if (name == u"hreflang") {
                    link.HasHreflang = true;
                    link.Hreflang = content;
                }
            }
            // rel may list several types separated by spaces, so "alternate canonical" matches.
            // Case is ignored for the test, while Rel keeps the original text.
            const QStringList rel = link.Rel.toLower().split(u' ', Qt::SkipEmptyParts);
            if (rel.contains(u"canonical"_qs) || rel.contains(u"alternate"_qs))
                links.append(link);
            // The next search starts at the separating comma, so a "<" inside the quoted
            // parameters just read is not taken as a new link.
            at = end;
        }
    }
    return links;
}
