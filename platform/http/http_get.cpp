/*
 * Runs one THttpFetch in a local event loop and turns its answer into a THttpReply. Any unfinished
 * wait, fetch error or status outside 200-299 becomes ErrorText, and only a success has its body
 * decoded by the declared character set.
 */
#include "platform/http/http_get.h"

#include <QEventLoop>

#include "platform/http/http_fetch.h"
#include "platform/http/reply_decoding.h"

THttpReply HttpGet(const QString &url, const THttpRequestOptions &options)
{
    THttpReply result;
    THttpFetch fetch(options);
    QEventLoop loop;
    QObject::connect(&fetch, &THttpFetch::Finished, &loop, &QEventLoop::quit);
    fetch.Start(QUrl(url));
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    const THttpAnswer &answer = fetch.Answer();
    result.Status = answer.Status;
    // The loop can end without Finished when the thread quits; the fetch's destructor then stops
    // the request.
    if (!fetch.IsFinished())
        result.ErrorText = QStringLiteral("stopped before the answer came");
    else if (!answer.Error.isEmpty())
        result.ErrorText = answer.Error;
    else if (answer.Status < 200 || answer.Status > 299)
        result.ErrorText = QStringLiteral("HTTP status %1").arg(answer.Status);
    if (!result.ErrorText.isEmpty())
        return result;
    result.Body = DecodeReplyBody(answer.Body, answer.Header("Content-Type"));
    result.Ok = true;
    return result;
}
