/*
 * Decides, for each request address, whether it goes straight to the server or through a proxy,
 * and which one. ProxyPlan reads the stored setting and the environment once into a TProxyPlan,
 * and ResolveProxy applies that plan to a URL; the three-argument ResolveProxy rebuilds the plan
 * on every call. A non-empty setting other than "none" serves both schemes and leaves the
 * environment unread, no_proxy included. A TProxyChoice with neither Proxy nor Error means a
 * direct connection.
 */
#include "platform/http/proxy_resolution.h"

namespace {

// The lower-case name first, as curl reads them.
QString variable(const char *lowerName, const char *upperName)
{
    // An empty or blank lower-case value falls through to the upper-case name, so http_proxy=""
    // does not hide HTTP_PROXY.
    const QString lower = qEnvironmentVariable(lowerName).trimmed();
    return lower.isEmpty() ? qEnvironmentVariable(upperName).trimmed() : lower;
}

TProxyChoice choiceOf(const QString &written, const QString &source)
{
    TProxyChoice choice;
    // A blank address gives the default choice (direct, no Error). An address that cannot be
    // parsed gives no Proxy but an Error naming `source`, so callers can tell the two apart.
    if (written.trimmed().isEmpty())
        return choice;
    QString why;
    choice.Proxy = ParseProxyAddress(written, &why);
    if (!choice.Proxy)
        choice.Error = QStringLiteral("%1 names no usable proxy: %2").arg(source, why);
    return choice;
}

// One no_proxy entry: "example.com", ".example.com", "*.example.com",
// "example.com:8080", "10.0.0.1", "[::1]:8080"; nothing for an empty or
// unreadable one.
std::optional<TProxyPlan::TBypass> bypassOf(QString entry)
{
    entry = entry.trimmed().toLower();
    QString host = entry;
    QString port;
    // Bracketed IPv6: "[::1]:8080" gives host "::1" and port "8080". Anything after "]" other than
    // ":port" rejects the entry.
    if (entry.startsWith(u'[')) {
        const qsizetype close = entry.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        host = entry.mid(1, close - 1);
        const QString rest = entry.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return std::nullopt;
        port = rest.mid(1);
    } else if (entry.count(u':') == 1) { // more than one: an IPv6 address without a port
        host = entry.section(u':', 0, 0);
        port = entry.section(u':', 1);
    }
    // "*.example.com" and ".example.com" both become "example.com", because bypassed() already
    // matches subdomains by suffix.
    if (host.startsWith(u"*."))
        host = host.mid(2);
    else if (host.startsWith(u'.'))
        host = host.mid(1);
    if (host.endsWith(u'.'))
        host.chop(1);
    // An entry of only ".", "*." or ":80" ends empty here and is dropped.
    if (host.isEmpty())
        return std::nullopt;
    TProxyPlan::TBypass bypass{host, -1};
    if (!port.isEmpty()) {
        bool numeric = false;
        bypass.Port = port.toInt(&numeric);
        // A port of 0, above 65535 or not a number drops the whole entry instead of widening it to
        // any port.
        if (!numeric || bypass.Port <= 0 || bypass.Port > 65535)
            return std::nullopt;
    }
    return bypass;
}

bool bypassed(const QUrl &url, const QList<TProxyPlan::TBypass> &bypass)
{
    QString host = url.host().toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    const int port = url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
    for (const TProxyPlan::TBypass &entry : bypass)
        if ((host == entry.Host || host.endsWith(u'.' + entry.Host)) && (entry.Port < 0 || entry.Port == port))
            return true;
    return false;
}

} // namespace

TProxyEnvironment TProxyEnvironment::OfThisProcess()
{
    TProxyEnvironment environment;
    // Run as a CGI script, HTTP_PROXY is whatever a web client sent as its
    // "Proxy" header: then only the lower-case name counts.
    const bool cgi = qEnvironmentVariableIsSet("REQUEST_METHOD");
    environment.HttpProxy = cgi ? qEnvironmentVariable("http_proxy").trimmed() : variable("http_proxy", "HTTP_PROXY");
    environment.HttpsProxy = variable("https_proxy", "HTTPS_PROXY");
    environment.NoProxy = variable("no_proxy", "NO_PROXY");
    return environment;
}

bool IsLoopbackHost(const QString &host)
{
    const QString name = host.toLower();
    if (name == u"localhost" || name.endsWith(u".localhost") || name == u"::1")
        return true;
    const QStringList parts = name.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool numeric = false;
        const int value = part.toInt(&numeric);
        if (!numeric || value < 0 || value > 255)
            return false;
    }
    return parts.front().toInt() == 127;
}

TProxyPlan ProxyPlan(const QString &setting, const TProxyEnvironment &environment)
{
    TProxyPlan plan;
    if (IsNoProxySetting(setting)) {
        plan.Off = true;
        return plan;
    }
    // An address in the setting skips no_proxy as well, which leaves the loopback rule as the only
    // bypass.
    if (!setting.trimmed().isEmpty()) {
        plan.ForHttp = choiceOf(setting, QStringLiteral("the setting \"%1\"").arg(QLatin1String(kProxySettingName)));
        plan.ForHttps = plan.ForHttp;
        return plan;
    }
    // An empty no_proxy splits into one empty entry, which bypassOf rejects. A "*" anywhere
    // discards the entries already gathered.
    for (const QString &entry : environment.NoProxy.split(u',')) {
        if (entry.trimmed() == u"*") {
            plan.Off = true;
            plan.Bypass.clear();
            return plan;
        }
        if (const auto bypass = bypassOf(entry))
            plan.Bypass.append(*bypass);
    }
    plan.ForHttp = choiceOf(environment.HttpProxy, QStringLiteral("http_proxy"));
    plan.ForHttps = choiceOf(environment.HttpsProxy, QStringLiteral("https_proxy"));
    return plan;
}

TProxyChoice ResolveProxy(const QUrl &url, const TProxyPlan &plan)
{
    const QString scheme = url.scheme().toLower();
    // Off, loopback and no_proxy all mean direct. A scheme other than http or https is never
    // proxied.
    if (plan.Off || IsLoopbackHost(url.host()) || bypassed(url, plan.Bypass))
        return {};
    if (scheme == u"http")
        return plan.ForHttp;
    if (scheme == u"https")
        return plan.ForHttps;
    return {};
}

TProxyChoice ResolveProxy(const QUrl &url, const QString &setting, const TProxyEnvironment &environment)
{
    return ResolveProxy(url, ProxyPlan(setting, environment));
}
