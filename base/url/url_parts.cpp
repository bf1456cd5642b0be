#include "base/url/url_parts.h"

namespace {

// Index of the first of the given characters in `text` at or after `from`, or
// text.size() when there is none.
qsizetype firstOf(const QString &text, qsizetype from, QStringView chars)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (chars.contains(text.at(i)))
            return i;
    return text.size();
}

void splitAuthority(QStringView authority, TUrlParts &parts)
{
    const qsizetype at = authority.indexOf(u'@');
    if (at >= 0) {
        parts.UserInfo = authority.first(at).toString();
        authority = authority.sliced(at + 1);
    }
    // A bracketed IPv6 host keeps its colons; the port follows the bracket.
    qsizetype portColon = -1;
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close >= 0 && close + 1 < authority.size() && authority[close + 1] == u':')
            portColon = close + 1;
    } else {
        portColon = authority.lastIndexOf(u':');
    }
    if (portColon >= 0) {
        parts.Port = authority.sliced(portColon + 1).toString();
        authority = authority.first(portColon);
    }
    parts.Host = authority.toString();
}

} // namespace

TUrlParts SplitUrl(const QString &url)
{
    TUrlParts parts;
    qsizetype pos = 0;
    const qsizetype schemeEnd = url.indexOf(u"://");
    if (schemeEnd >= 0) {
        parts.Protocol = url.first(schemeEnd);
        pos = schemeEnd + 3;
    } else if (url.startsWith(u"//")) {
        pos = 2;
    }
    if (pos > 0) {
        const qsizetype authorityEnd = firstOf(url, pos, u"/?#");
        splitAuthority(QStringView(url).sliced(pos, authorityEnd - pos), parts);
        pos = authorityEnd;
    }

    const qsizetype pathEnd = firstOf(url, pos, u"?#");
    const QStringView path = QStringView(url).sliced(pos, pathEnd - pos);
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    parts.Path = path.first(lastSlash + 1).toString();
    parts.Document = path.sliced(lastSlash + 1).toString();
    pos = pathEnd;

    if (pos < url.size() && url.at(pos) == u'?') {
        const qsizetype queryEnd = firstOf(url, pos, u"#");
        parts.HasParams = true;
        parts.Params = url.sliced(pos + 1, queryEnd - pos - 1);
        pos = queryEnd;
    }
    if (pos < url.size()) { // url.at(pos) is '#'
        parts.HasBookmark = true;
        parts.Bookmark = url.sliced(pos + 1);
    }
    return parts;
}

QString JoinUrl(const TUrlParts &parts)
{
    QString url;
    if (!parts.Protocol.isEmpty())
        url += parts.Protocol + QStringLiteral("://");
    else if (parts.hasHost())
        url += QStringLiteral("//");
    if (!parts.UserInfo.isEmpty())
        url += parts.UserInfo + u'@';
    url += parts.Host;
    if (!parts.Port.isEmpty())
        url += u':' + parts.Port;
    url += parts.Path + parts.Document;
    if (parts.HasParams || !parts.Params.isEmpty())
        url += u'?' + parts.Params;
    if (parts.HasBookmark || !parts.Bookmark.isEmpty())
        url += u'#' + parts.Bookmark;
    return url;
}
