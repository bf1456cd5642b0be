#pragma once
// The blocking form of the program's requests, for worker threads: one GET
// and its redirects (THttpFetch), waited for in a local event loop. Call it
// from a worker thread (or from a thread whose event loop may be re-entered);
// QThread::quit on that thread ends the wait.
#include <QString>

#include "platform/http/http_options.h"

struct THttpReply {
    bool Ok = false;
    int Status = 0;     // HTTP status of the last reply, 0 when none arrived
    QString Body;       // decoded by the character set the reply declares
    QString ErrorText;  // why the request failed (for diagnostics; no secrets)
};

// GET `url` (HTTP/1.1, no compression asked for, through the proxy the
// options' setting or the environment names). Transport failures, time-outs,
// TLS failures (certificates are verified, TLS 1.2 or newer), statuses
// outside 200-299, redirects that are not followed and replies over the size
// cap all come back with Ok false.
THttpReply HttpGet(const QString &url, const THttpRequestOptions &options);
