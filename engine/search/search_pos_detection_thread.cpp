/*
 * Runs one search per keyword and engine domain for one engine family on its own thread, recording
 * where each tracked address appears on the first one or two result pages. run walks the keyword
 * and domain grid and pauses between searches. Each family entry point builds that family's
 * address template and rules and hands them to FindFirstPagesInSearch, which fetches page 1 and
 * possibly page 2 through DownloadAndAnalyseSearch. The finished grid is moved into Positions only
 * at the end, so the owner sees either all of it or nothing.
 */
#include "engine/search/search_pos_detection_thread.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

#include "engine/search/result_page_reader.h"
#include "platform/http/query_encoding.h"

TSearchPosDetectionThread::TSearchPosDetectionThread(const QStringList &urls, const QStringList &keywords,
                                                     TSearchEngine engine, bool downloadTwoPages,
                                                     const QStringList &engineLinks, const QStringList &engineParams,
                                                     const TSearchSettings &settings, QObject *parent)
    : QThread(parent),
      URLs(urls),
      Keywords(keywords),
      SearchEngine(engine),
      SearchEngineLinks(engineLinks),
      SearchEngineParams(engineParams),
      DownloadTwoPages(downloadTwoPages),
      Settings(settings),
      SaveDebugInfo(!settings.DebugFolder.isEmpty())
{
}

void TSearchPosDetectionThread::pause()
{
    // In short steps, so that an interruption is noticed at once.
    QDeadlineTimer until(qMax(0, Settings.PauseMs));
    // A negative PauseMs becomes zero, so the loop ends at once; otherwise each sleep lasts at
    // most 50 ms or the time left.
    while (!until.hasExpired() && !isInterruptionRequested())
        QThread::msleep(unsigned(qMin<qint64>(50, until.remainingTime())));
}

void TSearchPosDetectionThread::run()
{
    // Every cell is created up front, so each exists even when its search throws. Cells are
    // indexed positions[domain][keyword], while the loops run keyword first, so one keyword is
    // searched on every domain before the next keyword.
    QList<QList<TSearchResultArray>> positions(SearchEngineLinks.size(),
                                               QList<TSearchResultArray>(Keywords.size()));
    bool first = true;
    for (qsizetype k = 0; k < Keywords.size(); ++k) {
        for (qsizetype j = 0; j < SearchEngineLinks.size(); ++j) {
            // No pause comes before the very first search; every later search waits PauseMs,
            // whatever its domain.
            if (!first)
                pause();
            first = false;
            // Returning here skips the final move, so Positions stays empty.
            if (isInterruptionRequested())
                return; // the owner is going away and wants no results

            TSearchResultArray &results = positions[j][k];
            try {
                switch (SearchEngine) {
                case seGoogle:
                    FindGooglePosition(Keywords[k], URLs, SearchEngineLinks[j], results);
                    break;
                case seYahoo:
                    FindYahooPosition(Keywords[k], URLs, SearchEngineLinks[j], results);
                    break;
                case seBing:
                    // Only Bing takes a per-domain parameter. value(j) gives an empty string when
                    // the parameter list is shorter, and then no market is added.
                    FindBingPosition(Keywords[k], URLs, SearchEngineLinks[j], SearchEngineParams.value(j), results);
                    break;
                }
            } catch (...) {
                // Nothing leaves the worker: the search counts as failed.
                results = TSearchResultArray(URLs.size());
                for (TSearchResult &result : results) {
                    result.Engine = SearchEngineLinks[j];
                    result.Error = true;
                }
            }
        }
    }
    Positions = std::move(positions);
}

void TSearchPosDetectionThread::FindGooglePosition(const QString &keyword, const QStringList &urls,
                                                   const QString &engineDomain, TSearchResultArray &results) const
{
    FindFirstPagesInSearch(keyword, urls, SearchFamilyRules(seGoogle), engineDomain,
                           SearchAddressTemplate(seGoogle, engineDomain, QString(), Settings), results);
}

void TSearchPosDetectionThread::FindYahooPosition(const QString &keyword, const QStringList &urls,
                                                  const QString &engineDomain, TSearchResultArray &results) const
{
    FindFirstPagesInSearch(keyword, urls, SearchFamilyRules(seYahoo), engineDomain,
                           SearchAddressTemplate(seYahoo, engineDomain, QString(), Settings), results);
}

void TSearchPosDetectionThread::FindBingPosition(const QString &keyword, const QStringList &urls,
                                                 const QString &engineDomain, const QString &engineParam,
                                                 TSearchResultArray &results) const
{
    FindFirstPagesInSearch(keyword, urls, SearchFamilyRules(seBing), engineDomain,
                           SearchAddressTemplate(seBing, engineDomain, engineParam, Settings), results);
}

void TSearchPosDetectionThread::FindFirstPagesInSearch(const QString &keyword, const QStringList &urls,
                                                       const TSearchFamilyRules &rules, const QString &engineDomain,
                                                       const QString &addressTemplate,
                                                       TSearchResultArray &results) const
{
    results = TSearchResultArray(urls.size());
    for (TSearchResult &result : results)
        result.Engine = engineDomain;

    QString resultCount;
    QString nextPage;
    TPageOutcome outcome = PageFailed;
    try {
        outcome = DownloadAndAnalyseSearch(keyword, urls, 1, rules, QString(), addressTemplate, results,
                                           resultCount, nextPage);
    } catch (...) {
        outcome = PageFailed;
    }
    // A failed page 1 marks every address as an error and clears its positions. A skipped page
    // leaves the results as created, and since nextPage is then empty, the check below returns.
    if (outcome == PageFailed) {
        for (TSearchResult &result : results) {
            result.Found = false;
            result.Page = result.Pos = result.PageSize = 0;
            result.Error = true;
        }
        return;
    }

    // Page 2 is fetched only when two pages were asked for, page 1 offered a next-page link, and
    // some address is neither found nor failed.
    const bool anyLeft = std::any_of(results.cbegin(), results.cend(),
                                     [](const TSearchResult &r) { return !r.Found && !r.Error; });
    if (!DownloadTwoPages || !anyLeft || nextPage.isEmpty())
        return;
    try {
        // What page 1 found stands whatever happens to page 2: on failure
        // nothing has been recorded from it.
        TSearchResultArray pageTwo = results;
        QString unusedNext;
        // Page 2 uses the full next-page address as it is, since with page number 2 no "%s" is
        // replaced. RecordResultLinks skips addresses that page 1 already found, so those keep
        // their page 1 positions.
        if (DownloadAndAnalyseSearch(keyword, urls, 2, rules, QString(), nextPage, pageTwo, resultCount,
                                     unusedNext) == PageRead)
            results = std::move(pageTwo);
    } catch (...) {
    }
}

TSearchPosDetectionThread::TPageOutcome TSearchPosDetectionThread::DownloadAndAnalyseSearch(
    const QString &keyword, const QStringList &urls, int pageNumber, const TSearchFamilyRules &rules,
    const QString &countExpression, const QString &address, TSearchResultArray &results, QString &resultCount,
    QString &nextPage) const
{
    resultCount.clear();
    nextPage.clear();
    const bool onlyLocalFiles = std::all_of(urls.cbegin(), urls.cend(), [](const QString &url) {
        return url.toLower().startsWith(QLatin1String("file:///"));
    });
    if (address.isEmpty() || keyword.isEmpty() || (onlyLocalFiles && countExpression.isEmpty()))
        return PageSkipped;

    QString pageAddress = address;
    // Only page 1 holds the template; later pages get an address that is already complete.
    if (pageNumber == 1)
        pageAddress.replace(QLatin1String("%s"), EncodeQueryText(keyword));

    THttpReply reply = HttpGet(pageAddress, Settings.Http);
    if (!reply.Ok)
        return PageFailed;
    // Saved before parsing, so a page that then fails to parse is still kept.
    if (SaveDebugInfo)
        saveDebugPage(reply.Body);

    const TResultPageReading reading = ReadResultPage(std::move(reply.Body), rules, countExpression);
    RecordResultLinks(reading.Links, pageNumber, urls, results);
    // An empty next page means there is no further page, and FindFirstPagesInSearch then stops
    // after page 1.
    nextPage = NextPageAddress(pageAddress, reading);
    resultCount = reading.ResultCount;
    return PageRead;
}

void TSearchPosDetectionThread::saveDebugPage(const QString &pageText) const
{
    // A missing folder is not created; the page is then not saved.
    if (!QDir(Settings.DebugFolder).exists())
        return;
    const QString name = QStringLiteral("searcheng%1_%2.html")
                             .arg(int(SearchEngine))
                             .arg(QRandomGenerator::global()->bounded(2147483647));
    QFile file(QDir(Settings.DebugFolder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(pageText.toUtf8()); // failures do not matter here
}
