#include "base/url/url_functions.h"

#include "base/url/url_parts.h"

namespace {

const QString kFileScheme = QStringLiteral("file://");

QString withScheme(const QString &url)
{
    return url.contains(u"://") ? url : QStringLiteral("http://") + url;
}

QString comparableHost(const QString &url)
{
    QString host = SplitUrl(withScheme(url)).Host.toLower();
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    return host;
}

// Position of the first of the given characters, or -1.
qsizetype firstOf(const QString &text, QStringView chars)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars.contains(text.at(i)))
            return i;
    return -1;
}

} // namespace

QString FilePathFromUrl(const QString &url)
{
    QString path = url.trimmed();
    if (path.startsWith(kFileScheme))
        path.remove(0, kFileScheme.size()); // "file:///home/u" keeps its leading "/"
    return path;
}

bool IsLocalFile(const QString &url)
{
    return url.trimmed().contains(kFileScheme);
}

QString ExtractLinkOnly(const QString &url, bool RemoveAnchors)
{
    QString link = url;
    const qsizetype scheme = link.indexOf(u"://");
    if (scheme >= 0)
        link.remove(0, scheme + 3);
    const qsizetype cut = firstOf(link, u"/?");
    link = cut < 0 ? QString() : link.sliced(cut);
    if (RemoveAnchors) {
        const qsizetype anchor = link.indexOf(u'#');
        if (anchor >= 0)
            link.truncate(anchor);
    }
    return link.isEmpty() ? QStringLiteral("/") : link;
}

QString ExtractDomainName(const QString &url)
{
    QString host = url.trimmed();
    if (host.contains(kFileScheme))
        return QString();
    if (host.startsWith(u"http://"))
        host.remove(0, 7);
    else if (host.startsWith(u"https://"))
        host.remove(0, 8);
    const qsizetype cut = firstOf(host, u"/?#");
    if (cut >= 0)
        host.truncate(cut);
    // A password may itself hold "@": the host starts after the last one.
    const qsizetype at = host.lastIndexOf(u'@');
    if (at >= 0)
        host.remove(0, at + 1);
    return host;
}

QString AddressWithoutCredentials(const QString &url)
{
    if (url.contains(kFileScheme))
        return url;
    // The authority starts after "scheme://" when the scheme comes before any
    // path, query or fragment; otherwise the text starts with it.
    qsizetype start = 0;
    const qsizetype schemeEnd = url.indexOf(u"://");
    if (schemeEnd >= 0) {
        const qsizetype firstBreak = firstOf(url, u"/?#");
        if (firstBreak < 0 || firstBreak > schemeEnd)
            start = schemeEnd + 3;
    }
    qsizetype end = firstOf(url.mid(start), u"/?#");
    end = end < 0 ? url.size() : start + end;
    if (end <= start)
        return url;
    const qsizetype at = url.lastIndexOf(u'@', end - 1);
    if (at < start)
        return url;
    return url.left(start) + url.mid(at + 1);
}

bool SimilarURL(const QString &CheckUrl, const QString &ReferenceUrl)
{
    return comparableHost(CheckUrl) == comparableHost(ReferenceUrl);
}

QString EncodeURLBadSymbols(const QString &url)
{
    QString encoded = url;
    return encoded.replace(u' ', QStringLiteral("%20"));
}

QString GetFullUrl(const QString &BaseUrl, const QString &RelativeUrl)
{
    const TUrlParts base = SplitUrl(BaseUrl);
    TUrlParts full = SplitUrl(RelativeUrl);
    if (full.hasHost()) {
        if (!full.Protocol.isEmpty())
            return EncodeURLBadSymbols(RelativeUrl);
        full.Protocol = base.Protocol; // "//host/path" takes the base's scheme
        return EncodeURLBadSymbols(JoinUrl(full));
    }
    full.Protocol = base.Protocol;
    full.UserInfo = base.UserInfo;
    full.Host = base.Host;
    full.Port = base.Port;
    if (full.Path.isEmpty() && full.Document.isEmpty()) {
        full.Path = base.Path;
        full.Document = base.Document;
    } else if (!full.Path.startsWith(u'/')) {
        full.Path = base.Path + full.Path;
    }
    if (full.Path.isEmpty())
        full.Path = QStringLiteral("/");
    return EncodeURLBadSymbols(JoinUrl(full));
}
