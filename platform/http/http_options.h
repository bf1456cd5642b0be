#pragma once
// What a request of the program puts on the wire, one profile per use: the
// search result pages, popularity lookups and notification downloads (the
// program's own requests), and the probe of an analysed page beside the
// browser's load of it.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

enum class THttpProfile {
    SearchPage,   // result pages: redirects followed (at most 15)
    Popularity,   // popularity lookups: plain http, redirects are errors
    Notification, // notification downloads: redirects are errors
    PageProbe,    // an analysed page and its robots.txt: as the browser asks (at most 20 redirects)
};

// The user agent of the program's own requests.
extern const char kPagewrightUserAgent[];

struct THttpRequestOptions {
    int ReadTimeoutMs = 5000;        // longest wait for the next bytes of the reply
    int MaxRedirects = 0;            // 0: a redirect reply is an error
    qint64 MaxReplyBytes = 8 << 20;  // a larger reply is an error, not a memory hog
    // Trusted in addition to the system's roots (a stand-in's test certificate,
    // a company proxy's root).
    QList<QSslCertificate> ExtraCaCertificates;
    QByteArray UserAgent = kPagewrightUserAgent;
    // The stored setting "proxy" as it reads: empty for the environment's
    // proxies, "none", or one proxy for every request (see proxy_resolution.h).
    QString Proxy;
};

// The options of each profile.
THttpRequestOptions HttpProfileOptions(THttpProfile profile);
