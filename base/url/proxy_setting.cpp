/*
 * Parses and checks a proxy setting value. Text is parsed into a host, port and credentials, and
 * Authority and Shown write the address back. ProxySettingProblem accepts an empty value or the
 * no-proxy word, runs the parser on anything else, and turns a refusal or given credentials into a
 * message naming the accepted forms.
 */
#include "base/url/proxy_setting.h"

#include <QUrl>

namespace {

// Letters, digits, "-", "." and "_": a host name or an IPv4 address. Nothing
// that could split the browser's proxy list or its command line.
bool isHostName(const QString &host)
{
    // Only ASCII is allowed, because the caller passes the host in its ASCII-compatible encoding.
    for (const QChar c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'.' && c != u'_')
            return false;
    return !host.isEmpty();
}

} // namespace

QString TProxyAddress::Authority() const
{
    // A host containing ":" is an IPv6 address and needs brackets before the port: "::1" with port
    // 8080 becomes "[::1]:8080".
    const QString host = Host.contains(u':') ? u'[' + Host + u']' : Host;
    return host + u':' + QString::number(Port);
}

QString TProxyAddress::Shown() const
{
    return QStringLiteral("http://") + Authority();
}

std::optional<TProxyAddress> ParseProxyAddress(const QString &text, QString *why)
{
    // Every refusal goes through this lambda, so the reason is stored only when the caller asked
    // for one.
    auto refuse = [why](const QString &reason) -> std::optional<TProxyAddress> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QString written = text.trimmed();
    const qsizetype schemeEnd = written.indexOf(u"://");
    if (schemeEnd < 0)
        written.prepend(u"http://");
    else if (written.left(schemeEnd).compare(u"http", Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("only http proxies can be used, not \"%1\"").arg(written.left(schemeEnd)));

    const QUrl url(written, QUrl::StrictMode);
    // port() is -1 when no port is written, so only an explicit port 0 is refused here.
    if (!url.isValid() || url.host().isEmpty() || url.port() == 0)
        return refuse(QStringLiteral("no proxy address of the form http://host:port"));
    if ((!url.path().isEmpty() && url.path() != u"/") || url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("a proxy address has no path, query or fragment"));
    // An IPv6 address comes without its brackets, already checked by QUrl; a
    // name is taken in its ASCII form.
    const QString host = url.host(QUrl::EncodeUnicode);
    if (!host.contains(u':') && !isHostName(host))
        return refuse(QStringLiteral("the proxy's host is no host name or IP address"));

    TProxyAddress address;
    address.Host = host;
    // With no port written, url.port(80) supplies 80.
    address.Port = quint16(url.port(80));
    // User name and password are fully decoded, so percent escapes in them are resolved.
    address.User = url.userName(QUrl::FullyDecoded);
    address.Password = url.password(QUrl::FullyDecoded);
    return address;
}

bool IsNoProxySetting(const QString &value)
{
    return value.trimmed().compare(QLatin1String(kNoProxySetting), Qt::CaseInsensitive) == 0;
}

QString ProxySettingProblem(const QString &value)
{
    // An empty value or the no-proxy word is valid, shown by an empty return value.
    if (value.trimmed().isEmpty() || IsNoProxySetting(value))
        return {};
    const QString accepted =
        QStringLiteral("%1 takes \"%2\" (no proxy), a proxy address (http://host:port or host:port), or nothing "
                       "(the proxies of the environment: http_proxy, https_proxy, no_proxy)")
            .arg(QLatin1String(kProxySettingName), QLatin1String(kNoProxySetting));
    QString why;
    const std::optional<TProxyAddress> address = ParseProxyAddress(value, &why);
    if (!address)
        return accepted + QStringLiteral("; ") + why;
    // Credentials are refused even though the address parsed, and the returned text says why.
    if (!address->User.isEmpty() || !address->Password.isEmpty())
        return accepted + QStringLiteral("; no user name or password, which every listing of the settings "
                                         "would show (name them in http_proxy instead)");
    return {};
}
