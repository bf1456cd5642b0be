#pragma once
// The browser's proxy: the one every request of the program gets (see
// platform/http/proxy_resolution.h), told on the browser's command line.
#include <QString>
#include <QStringList>

#include "platform/http/proxy_resolution.h"

// The switches for the stored setting's value `setting` and the environment:
// "--no-proxy-server" when no proxy is to be used; "--proxy-server=" with the
// proxy of each scheme and "--proxy-bypass-list=" with no_proxy's hosts when
// proxies are named; none when nothing names a proxy. Credentials never go on
// the command line (any user of the machine may read it); a proxy that wants
// them then refuses the browser.
QStringList BrowserProxyArguments(const QString &setting, const TProxyEnvironment &environment);
