#pragma once
// The crawl database: one SQLite file (WAL) holding the frontier, every
// address with its answer and page parts, links, redirects, sitemaps and the
// issues found, so that people can query a crawl with sqlite3 and an
// interrupted crawl can go on. A finished address is committed in the same
// transaction as everything it added (its links, the addresses it
// discovered, the frontier rows), so a crawl killed at any moment loses at
// most the requests in flight and the last batch. Every statement is prepared
// with bound parameters.
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

#include "engine/crawl/crawl_site.h"

struct sqlite3;
struct sqlite3_stmt;

// An address waiting to be requested.
struct TFrontierEntry {
    TAddressId Id = NoAddress;
    qint32 Depth = -1;      // -1: not reached through followed links
    bool Follow = false;    // its links are followed
    qint32 RedirectHops = 0; // redirects that led to it
};

// A redirect an address answered with: the address it names.
struct TStoredRedirect {
    TAddressId Target = NoAddress;
    int Status = 0;
};

class TCrawlStore {
public:
    TCrawlStore();
    ~TCrawlStore();
    TCrawlStore(const TCrawlStore &) = delete;
    TCrawlStore &operator=(const TCrawlStore &) = delete;

    // Opens (creating it and its tables when new) the database; false with
    // `error` when it cannot be opened or is no crawl database.
    bool Open(const QString &path, QString &error);
    // True when the database holds a crawl (its start is recorded).
    bool HasCrawl() const;
    // Empties every table, for a new crawl into an existing file.
    bool Clear();
    QString LastError() const { return FError; }

    void Begin();
    // False (with LastError) when the transaction could not be committed.
    bool Commit();

    void SaveSettings(const TCrawlSite &site);
    // One value of the crawl table, for the crawl's own bookkeeping.
    void SaveSetting(const QString &key, const QString &value);
    QString Setting(const QString &key) const;
    void SaveFinished(const TCrawlSite &site);
    // The whole row of an address (new or changed).
    void SaveAddress(TAddressId id, const TCrawledPage &page);
    // Its links, images, forms, canonicals and alternates (once, when read).
    void SavePageParts(TAddressId id, const TCrawledPage &page);
    void SaveRedirect(TAddressId source, const TStoredRedirect &redirect);
    void Queue(const TFrontierEntry &entry);
    void Unqueue(TAddressId id);
    void SaveSitemap(const TSitemapFile &sitemap);
    void SaveSitemapEntry(const TSitemapEntry &entry);
    void SaveCut(const TCrawlCut &cut);
    // Replaces the issues stored with these.
    void SaveIssues(const QList<TSiteIssue> &issues);

    // The crawl as stored: records with their own answers (redirects not yet
    // resolved into chains), the frontier and the redirects.
    bool Load(TCrawlSite &site, QList<TFrontierEntry> &frontier, QHash<TAddressId, TStoredRedirect> &redirects);

private:
    sqlite3_stmt *Statement(int which, const char *sql);
    bool Exec(const char *sql);
    void Step(sqlite3_stmt *statement);

    sqlite3 *FDb = nullptr;
    QList<sqlite3_stmt *> FStatements;
    QString FError;
    bool FInTransaction = false;
};

// Fills each record's redirect chain from the addresses' own redirects: its
// hops, final address and the final answer's status; loops are marked.
void Resolve_Redirect_Chains(TCrawlSite &site, const QHash<TAddressId, TStoredRedirect> &redirects);

// The finished crawl in `path`, chains resolved, for the checks and writers.
bool Load_Crawl_Site(const QString &path, TCrawlSite &site, QString &error);
