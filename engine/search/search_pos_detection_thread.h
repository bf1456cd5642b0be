#pragma once
// The search position worker: for one engine family, where each page's site
// stands in the first two result pages, for every keyword on every selected
// engine domain. The owner creates it, connects to QThread::finished (queued
// to the owner's thread), starts it, copies Positions in the handler and then
// releases it (deleteLater, or wait() and delete). It never frees itself.
#include <QList>
#include <QStringList>
#include <QThread>

#include "engine/model/result_model.h"
#include "engine/search/search_engine.h"
#include "engine/search/search_settings.h"

class TSearchPosDetectionThread : public QThread {
    Q_OBJECT
public:
    // Copies every list. `engineParams` runs parallel to `engineLinks`.
    TSearchPosDetectionThread(const QStringList &urls, const QStringList &keywords, TSearchEngine engine,
                              bool downloadTwoPages, const QStringList &engineLinks,
                              const QStringList &engineParams, const TSearchSettings &settings = TSearchSettings(),
                              QObject *parent = nullptr);

    const QStringList URLs;
    const QStringList Keywords;
    const TSearchEngine SearchEngine;
    const QStringList SearchEngineLinks;
    const QStringList SearchEngineParams;
    const bool DownloadTwoPages;
    const TSearchSettings Settings;
    // Save every fetched result page into Settings.DebugFolder.
    const bool SaveDebugInfo;
    // Positions[engine domain][keyword][page address]; read only after the
    // thread has finished.
    QList<QList<TSearchResultArray>> Positions;

    // One search each: results sized to the addresses and filled.
    void FindGooglePosition(const QString &keyword, const QStringList &urls, const QString &engineDomain,
                            TSearchResultArray &results) const;
    void FindYahooPosition(const QString &keyword, const QStringList &urls, const QString &engineDomain,
                           TSearchResultArray &results) const;
    void FindBingPosition(const QString &keyword, const QStringList &urls, const QString &engineDomain,
                          const QString &engineParam, TSearchResultArray &results) const;

    // Pages 1 and 2 of one search.
    void FindFirstPagesInSearch(const QString &keyword, const QStringList &urls, const TSearchFamilyRules &rules,
                                const QString &engineDomain, const QString &addressTemplate,
                                TSearchResultArray &results) const;

    enum TPageOutcome { PageSkipped, PageRead, PageFailed };
    // One result page: fetched, read and recorded into `results`. On page 1
    // `address` is the template ("%s" becomes the encoded keyword).
    TPageOutcome DownloadAndAnalyseSearch(const QString &keyword, const QStringList &urls, int pageNumber,
                                          const TSearchFamilyRules &rules, const QString &countExpression,
                                          const QString &address, TSearchResultArray &results,
                                          QString &resultCount, QString &nextPage) const;

protected:
    void run() override;

private:
    void pause();
    void saveDebugPage(const QString &pageText) const;
};
