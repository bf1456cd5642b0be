// The proxy a request takes: the stored setting, the environment's
// http_proxy, https_proxy and no_proxy and the request's address come from
// outside. The input is five lines: setting, http_proxy, https_proxy,
// no_proxy, address.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <cstdint>

#include "platform/browser/browser_proxy.h"
#include "platform/http/proxy_resolution.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    auto part = [&](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    const QString setting = part(0);
    const TProxyEnvironment environment{part(1), part(2), part(3)};
    const QUrl url(part(4));

    ParseProxyAddress(setting);
    ResolveProxy(url, setting, environment);
    const TProxyPlan plan = ProxyPlan(setting, environment);
    ResolveProxy(url, plan);
    BrowserProxyArguments(setting, environment);
    return 0;
}
