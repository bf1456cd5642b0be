/*
 * Turns the shared proxy plan into the browser's command-line switches. ProxyPlan resolves the
 * stored setting and the environment. An Off plan gives only the no-proxy switch; otherwise the
 * proxy of each scheme is joined with semicolons, and each no_proxy entry is expanded into bypass
 * rules.
 */
#include "platform/browser/browser_proxy.h"

namespace {

// Any colon marks an IPv6 address; otherwise only digits and dots count, so a name with any letter
// is a host name.
bool isIpAddress(const QString &host)
{
    if (host.contains(u':'))
        return true;
    for (const QChar c : host)
        if (!c.isDigit() && c != u'.')
            return false;
    return true;
}

// A no_proxy entry as the browser's bypass rules say it: the host itself and,
// for a name, every host under it.
QStringList bypassRules(const TProxyPlan::TBypass &entry)
{
    // A negative port means none. Example: example.org with port 8080 gives example.org:8080 and
    // *.example.org:8080; ::1 with no port gives [::1], the brackets keeping its colons apart from
    // a port.
    const QString port = entry.Port < 0 ? QString() : u':' + QString::number(entry.Port);
    if (isIpAddress(entry.Host))
        return {(entry.Host.contains(u':') ? u'[' + entry.Host + u']' : entry.Host) + port};
    return {entry.Host + port, QStringLiteral("*.") + entry.Host + port};
}

} // namespace

QStringList BrowserProxyArguments(const QString &setting, const TProxyEnvironment &environment)
{
    const TProxyPlan plan = ProxyPlan(setting, environment);
    if (plan.Off)
        return {QStringLiteral("--no-proxy-server")};
    QStringList servers;
    if (plan.ForHttp.Proxy)
        servers << QStringLiteral("http=") + plan.ForHttp.Proxy->Authority();
    if (plan.ForHttps.Proxy)
        servers << QStringLiteral("https=") + plan.ForHttps.Proxy->Authority();
    // Neither scheme has a proxy: no switches at all, so the browser is not told anything, and
    // bypass entries are dropped too.
    if (servers.isEmpty())
        return {};
    QStringList arguments = {QStringLiteral("--proxy-server=") + servers.join(u';')};
    QStringList bypass;
    for (const TProxyPlan::TBypass &entry : plan.Bypass)
        bypass << bypassRules(entry);
    if (!bypass.isEmpty())
        arguments << QStringLiteral("--proxy-bypass-list=") + bypass.join(u';');
    return arguments;
}
