/*
 * Runs one popularity lookup per page address on its own thread, collecting each reply text in
 * address order. The owner reads ResXMLs only after the thread has finished, because run fills a
 * local list and assigns it in a single step at the end.
 */
#include "engine/popularity/alexa_thread.h"

TAlexaThread::TAlexaThread(const QStringList &urls, const TPopularitySettings &settings,
                           const THttpRequestOptions &http, QObject *parent)
    : QThread(parent), FURLs(urls), FSettings(settings), FHttp(http)
{
}

QString TAlexaThread::GetAlexaXML(const QString &url) const
{
    if (FSettings.Host.trimmed().isEmpty() || url.toLower().startsWith(QLatin1String("file:///")))
        return {};
    const THttpReply reply = HttpGet(PopularityRequestUrl(FSettings, url), FHttp);
    return reply.Ok ? reply.Body : QString();
}

void TAlexaThread::run()
{
    QStringList replies;
    replies.reserve(FURLs.size());
    for (const QString &url : FURLs) {
        try {
            replies.append(GetAlexaXML(url));
        } catch (...) {
            replies.append(QString()); // one failed page never stops the others
        }
    }
    // One assignment after the loop, so ResXMLs is never seen half filled.
    ResXMLs = replies;
}
