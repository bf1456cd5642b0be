/*
 * Reduces http(s) addresses to one canonical spelling and tests whether a canonical address lies
 * in the crawl's scope. Normalize_Crawl_Url lowercases scheme and host and drops the fragment,
 * user info and default port. It then passes the encoded path through normalizeEscapes and
 * withoutDotSegments, and the query through normalizeEscapes alone. The string overload and
 * Resolve_Crawl_Link check the length limit before parsing and then call the QUrl overload.
 * TScopeTest derives its origin, domain and folder prefix once from a normalised start address,
 * and Contains compares normalised addresses with them by string or host comparison.
 */
#include "engine/crawl/crawl_address.h"

namespace {

bool isUnreserved(char c)
{
    // These are RFC 3986's unreserved characters, which mean the same whether escaped or not.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent escapes of unreserved characters decoded, the others' hex digits in
// upper case; a stray "%" is escaped itself, so equal resources read equal.
QByteArray normalizeEscapes(const QByteArray &encoded)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // The test `i + 2 < size` guarantees two characters follow; "%4" at the end or "%zz" get
        // -1.
        const int high = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
        // The low digit is read only when the high one was valid, which already proved that index
        // i + 2 exists.
        const int low = high >= 0 ? hexValue(encoded[i + 2]) : -1;
        if (low < 0) {
            // "%25" is the escape of "%" itself, so "100%" becomes "100%25", and the characters
            // after it are copied as ordinary text.
            out += "%25";
            continue;
        }
        // "%7e" decodes to "~", which is unreserved, so it is written plain. "%2f" decodes to "/",
        // so it stays escaped as "%2F" and never turns into a path separator.
        const char decoded = char(high * 16 + low);
        if (isUnreserved(decoded)) {
            out += decoded;
        } else {
            out += '%';
            out += hex[high];
            out += hex[low];
        }
        i += 2;
    }
    return out;
}

// RFC 3986's remove_dot_segments over an encoded path.
QByteArray withoutDotSegments(const QByteArray &path)
{
    // This is a fast path: a "." or ".." segment can only occur after a "/" or at the start.
    if (!path.contains("/.") && !path.startsWith('.'))
        return path;
    QList<QByteArray> kept;
    // A leading "/" gives an empty first segment. The size test below keeps it, so "/../a" becomes
    // "/a"; "/a/b/../c" becomes "/a/c".
    const QList<QByteArray> segments = path.split('/');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QByteArray &segment = segments[i];
        const bool last = i == segments.size() - 1;
        if (segment == ".") {
            // A final "." or ".." leaves an empty last segment, so "/a/b/.." becomes "/a/" and
            // keeps its trailing slash.
            if (last)
                kept.append(QByteArray());
        } else if (segment == "..") {
            if (kept.size() > 1)
                kept.removeLast();
            if (last)
                kept.append(QByteArray());
        } else {
            kept.append(segment);
        }
    }
    QByteArray out = kept.join('/');
    if (!out.startsWith('/'))
        out.prepend('/');
    return out;
}

QString originOf(const QUrl &url)
{
    QString origin = url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    // port() returns -1 when no port is set, and then the origin has none.
    if (url.port() != -1)
        origin += u':' + QString::number(url.port());
    return origin;
}

} // namespace

QString Normalize_Crawl_Url(const QUrl &input)
{
    if (!input.isValid())
        return {};
    const QString scheme = input.scheme().toLower();
    // QUrl also accepts other schemes and host-less addresses such as mailto:, so these are
    // filtered out here.
    if ((scheme != u"http" && scheme != u"https") || input.host().isEmpty())
        return {};
    QUrl url = input;
    url.setScheme(scheme);
    url.setFragment(QString());
    url.setUserInfo(QString());
    if ((scheme == u"http" && url.port() == 80) || (scheme == u"https" && url.port() == 443))
        url.setPort(-1);
    // Fully encoded output is ASCII, so the Latin-1 conversion keeps every byte.
    QByteArray path = withoutDotSegments(normalizeEscapes(url.path(QUrl::FullyEncoded).toLatin1()));
    if (path.isEmpty())
        path = "/";
    // Only the origin is lowercased; path and query keep their case.
    QString normal = originOf(url).toLower() + QString::fromLatin1(path);
    if (url.hasQuery())
        normal += u'?' + QString::fromLatin1(normalizeEscapes(url.query(QUrl::FullyEncoded).toLatin1()));
    // The limit applies to the final form, because decoding and re-escaping change the length.
    if (normal.size() > kMaxCrawlAddressLength)
        return {};
    return normal;
}

QString Normalize_Crawl_Url(const QString &address)
{
    // The length check comes before trimming and parsing, so oversized input is never parsed.
    if (address.size() > kMaxCrawlAddressLength)
        return {};
    return Normalize_Crawl_Url(QUrl(address.trimmed()));
}

QString Resolve_Crawl_Link(const QUrl &base, const QString &href)
{
    const QString trimmed = href.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxCrawlAddressLength)
        return {};
    // resolved() applies RFC 3986 reference resolution; results that are not http(s) come back
    // empty from Normalize_Crawl_Url.
    return Normalize_Crawl_Url(base.resolved(QUrl(trimmed)));
}

bool Crawl_Scope_From_Name(const QString &name, TCrawlScope &kind)
{
    if (name == u"host")
        kind = TCrawlScope::Host;
    else if (name == u"domain")
        kind = TCrawlScope::Domain;
    else if (name == u"prefix")
        kind = TCrawlScope::Prefix;
    else
        return false;
    return true;
}

TScopeTest::TScopeTest(TCrawlScope kind, const QString &normalizedStart)
    : FKind(kind)
{
    const QUrl start(normalizedStart);
    FOrigin = originOf(start);
    QString host = start.host(QUrl::FullyEncoded);
    if (host.startsWith(u"www."))
        host = host.mid(4);
    FDomain = host;
    const QString path = start.path(QUrl::FullyEncoded);
    // The folder runs up to and including the last "/": "/docs/intro.html" gives "/docs/".
    FPrefix = FOrigin + path.left(path.lastIndexOf(u'/') + 1);
}

bool TScopeTest::Contains(const QString &normalizedUrl) const
{
    if (normalizedUrl.isEmpty())
        return false;
    switch (FKind) {
    case TCrawlScope::Host:
        return normalizedUrl.startsWith(FOrigin)
               && (normalizedUrl.size() == FOrigin.size() || normalizedUrl[FOrigin.size()] == u'/'
                   || normalizedUrl[FOrigin.size()] == u'?');
    case TCrawlScope::Prefix:
        // FPrefix ends in "/", so it already marks a boundary.
        return normalizedUrl.startsWith(FPrefix);
    case TCrawlScope::Domain: {
        // Only the host is compared; scheme and port do not matter for this scope.
        const QString host = QUrl(normalizedUrl).host(QUrl::FullyEncoded);
        // The dot stops "notexample.org" from counting as under "example.org".
        return host == FDomain || host.endsWith(u'.' + FDomain);
    }
    }
    return false;
}
