/*
 * Renders a crawl's progress either as compact JSON lines, flushed one per event, or as one status
 * line redrawn in place on a terminal. On a stream that is neither, Show writes nothing and only
 * messages appear. FOpen records that a redrawn line is still open, so Message and Done end it
 * with a newline before writing.
 */
#include "programs/cli/crawl_progress.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include <unistd.h>

#include "programs/cli/cli_output.h"

namespace {

// Seconds left at the current pace; -1 when unknown.
int secondsLeft(const TCrawlProgress &progress)
{
    if (progress.PagesPerSecond <= 0)
        return -1;
    // The result is rounded up: 100 queued at 40 pages/s gives 2.5, shown as 3 seconds. A rate of
    // zero or less gives -1.
    return int(std::ceil(progress.Queued / progress.PagesPerSecond));
}

QString clock(int seconds)
{
    if (seconds < 0)
        return u"?"_qs;
    // 125 seconds gives "2:05", with the seconds padded to two digits.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void writeLine(std::FILE *stream, const QJsonObject &event)
{
    CliWrite(stream, QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
    // Flushed so that a program reading the lines sees each event as it happens.
    std::fflush(stream);
}

} // namespace

TCrawlProgressView::TCrawlProgressView(std::FILE *stream, bool lines)
    : FStream(stream)
    , FLines(lines)
    , FTerminal(isatty(fileno(stream)) != 0)
{
}

void TCrawlProgressView::Show(const TCrawlProgress &progress)
{
    if (FLines) {
        writeLine(FStream, {{u"event"_qs, u"progress"_qs},
                            {u"stage"_qs, u"crawl"_qs},
                            {u"done"_qs, progress.Done},
                            {u"queued"_qs, progress.Queued},
                            {u"errors"_qs, progress.Errors},
                            {u"pagesPerSecond"_qs, std::round(progress.PagesPerSecond * 10) / 10},
                            {u"secondsLeft"_qs, secondsLeft(progress)}});
        return;
    }
    // Redirected output gets no redraws, only messages and the final newline.
    if (!FTerminal)
        return;
    const QString line = QStringLiteral("%1 done, %2 queued, %3 pages/s, %4 errors, %5 left")
                             .arg(progress.Done)
                             .arg(progress.Queued)
                             .arg(progress.PagesPerSecond, 0, 'f', 1)
                             .arg(progress.Errors)
                             .arg(clock(secondsLeft(progress)));
    CliWrite(FStream, u"\r\x1b[K"_qs + line);
    std::fflush(FStream);
    FOpen = true;
}

void TCrawlProgressView::Message(const QString &text)
{
    if (FLines) {
        writeLine(FStream, {{u"event"_qs, u"message"_qs}, {u"kind"_qs, u"information"_qs}, {u"text"_qs, text}});
        return;
    }
    if (FOpen) {
        CliWrite(FStream, QByteArray("\n"));
        FOpen = false;
    }
    CliWrite(FStream, text + u'\n');
}

void TCrawlProgressView::Done(const char *outcome, int exitStatus)
{
    if (FLines) {
        writeLine(FStream, {{u"event"_qs, u"finished"_qs},
                            {u"outcome"_qs, QLatin1String(outcome)},
                            {u"exitStatus"_qs, exitStatus}});
        return;
    }
    if (FOpen) {
        CliWrite(FStream, QByteArray("\n"));
        FOpen = false;
    }
}
