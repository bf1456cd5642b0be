#pragma once
// Which proxy a request goes through. The stored setting "proxy" (its value
// handed in) decides: "none" turns every proxy off, an address serves every
// request; empty, the environment's http_proxy, https_proxy and no_proxy do.
// Like the browser, addresses of this machine's own loopback (localhost,
// 127.0.0.0/8, ::1) never go through a proxy.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

#include "base/url/proxy_setting.h"

struct TProxyEnvironment {
    QString HttpProxy;  // http_proxy
    QString HttpsProxy; // https_proxy
    QString NoProxy;    // no_proxy: host suffixes, optionally with ":port", separated by commas; "*" for all

    // This process's variables, each by its lower-case name, else its
    // upper-case one.
    static TProxyEnvironment OfThisProcess();
};

// The way of one request: straight to the server, through a proxy, or not at
// all because the setting or the environment names no usable proxy.
struct TProxyChoice {
    std::optional<TProxyAddress> Proxy; // none: straight to the server
    QString Error;                      // names no password
};

// The setting and the environment read once, before any address: what the
// browser is told, and what ResolveProxy picks from.
struct TProxyPlan {
    bool Off = false; // "none", or no_proxy "*": no request goes through a proxy
    TProxyChoice ForHttp;
    TProxyChoice ForHttps;
    // The environment's no_proxy entries: a host or domain in lower case,
    // without a leading "." or "*.", with the port when one was given.
    struct TBypass {
        QString Host;
        int Port = -1; // -1: any port
    };
    QList<TBypass> Bypass;
};

TProxyPlan ProxyPlan(const QString &setting, const TProxyEnvironment &environment);

// The proxy for a request to `url`.
TProxyChoice ResolveProxy(const QUrl &url, const QString &setting, const TProxyEnvironment &environment);
TProxyChoice ResolveProxy(const QUrl &url, const TProxyPlan &plan);

// localhost, a name under .localhost, 127.0.0.0/8 or ::1.
bool IsLoopbackHost(const QString &host);
