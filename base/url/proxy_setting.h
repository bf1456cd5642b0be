#pragma once
// The proxy a user may name for every request (the stored setting "proxy")
// and the proxy addresses of the environment (http_proxy, ...): how both are
// written, read in one place.
#include <QString>

#include <optional>

// The stored setting's name. Its value: empty for the environment's proxies,
// kNoProxySetting for none at all, or one proxy address for every request.
inline constexpr char kProxySettingName[] = "proxy";
inline constexpr char kNoProxySetting[] = "none";

struct TProxyAddress {
    QString Host; // a name or an IP address (IPv6 without brackets)
    quint16 Port = 80;
    QString User; // credentials come from the environment only
    QString Password;

    // "http://host:port", never with the credentials: the form to name it by.
    QString Shown() const;
    // "host:port" (IPv6 in brackets).
    QString Authority() const;
};

// An HTTP proxy written "http://[user:password@]host[:port][/]" or
// "host[:port]"; the port is 80 when left out. Nothing, with `why` set, for
// anything else; `why` never repeats the text, which may hold a password.
std::optional<TProxyAddress> ParseProxyAddress(const QString &text, QString *why = nullptr);

// True for the setting's value that turns every proxy off.
bool IsNoProxySetting(const QString &value);

// Why `value` cannot be stored as the setting; empty when it can. An address
// with credentials is refused: the settings are listed in the clear.
QString ProxySettingProblem(const QString &value);
