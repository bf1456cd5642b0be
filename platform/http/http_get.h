#pragma once
// The program's own HTTP requests: one profile per use (search result pages,
// popularity lookups, notification downloads). Every request gets a fresh
// network client, so nothing (not even cookies) carries over between requests.
// HttpGet blocks the calling thread in a local event loop; call it from a
// worker thread (or from a thread whose event loop may be re-entered).
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

enum class THttpProfile {
    SearchPage,    // result pages: redirects followed (at most 15)
    Popularity,    // popularity lookups: plain http, redirects are errors
    Notification,  // notification downloads: redirects are errors
};

struct THttpRequestOptions {
    int ReadTimeoutMs = 5000;         // longest wait for the next bytes of the reply
    int MaxRedirects = 0;             // 0: a redirect reply is an error
    qint64 MaxReplyBytes = 8 << 20;   // a larger reply is an error, not a memory hog
    // Trusted in addition to the system's roots (a stand-in's test certificate,
    // a company proxy's root).
    QList<QSslCertificate> ExtraCaCertificates;
};

// The options each profile puts on the wire.
THttpRequestOptions HttpProfileOptions(THttpProfile profile);

// The user agent every request sends.
extern const char kPagewrightUserAgent[];

struct THttpReply {
    bool Ok = false;
    int Status = 0;         // HTTP status of the last reply, 0 when none arrived
    QString Body;           // decoded by the character set the reply declares
    QString ErrorText;      // why the request failed (for diagnostics; no secrets)
};

// GET `url` (HTTP/1.1, no proxy, no compression asked for). Transport
// failures, time-outs, TLS failures (certificates are verified, TLS 1.2 or
// newer), statuses outside 200-299, redirects the profile does not follow and
// replies over the size cap all come back with Ok false.
THttpReply HttpGet(const QString &url, const THttpRequestOptions &options);
