/*
 * Keeps a crawl in an SQLite database so it can be resumed and read back. TCrawlStore opens the
 * file, creates the tables and writes settings, address records, page parts, redirects, sitemaps,
 * cuts and issues through prepared statements cached per TStatement slot, while Begin and Commit
 * group writes into transactions. The write helpers report failures through FError rather than
 * return values, so callers check Commit or LastError. Load reads every table back into a
 * TCrawlSite plus the pending frontier and a one-hop redirect map. Resolve_Redirect_Chains turns
 * that map into each record's hops, final address and status, and Load_Crawl_Site chains Open,
 * Load and Resolve for readers.
 */
#include "engine/crawl/crawl_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <sqlite3.h>

namespace {

// The tables, documented for users in the README ("The crawl database").
const char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS crawl (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS pages (
  id INTEGER PRIMARY KEY, url TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, in_scope INTEGER NOT NULL,
  state TEXT NOT NULL, error TEXT, status INTEGER, content_type TEXT, bytes INTEGER, truncated INTEGER,
  ttfb_ms INTEGER, depth INTEGER, in_sitemap INTEGER,
  titles TEXT, descriptions TEXT, h1s TEXT, heading_levels TEXT,
  meta_noindex INTEGER, meta_nofollow INTEGER, header_noindex INTEGER, header_nofollow INTEGER,
  html_lang TEXT, word_count INTEGER, fingerprint INTEGER, signature BLOB, audits TEXT);
CREATE TABLE IF NOT EXISTS frontier (
  id INTEGER PRIMARY KEY REFERENCES pages(id), depth INTEGER, follow INTEGER, redirect_hops INTEGER);
CREATE TABLE IF NOT EXISTS links (
  source INTEGER NOT NULL, target INTEGER NOT NULL, anchor TEXT, rel TEXT, frame TEXT, internal INTEGER,
  nofollow INTEGER);
CREATE TABLE IF NOT EXISTS images (source INTEGER NOT NULL, target INTEGER NOT NULL, alt_present INTEGER);
CREATE TABLE IF NOT EXISTS forms (source INTEGER NOT NULL, target INTEGER, method TEXT);
CREATE TABLE IF NOT EXISTS canonicals (
  source INTEGER NOT NULL, target INTEGER, written TEXT, relative INTEGER, from_header INTEGER);
CREATE TABLE IF NOT EXISTS alternates (source INTEGER NOT NULL, target INTEGER, hreflang TEXT, written TEXT);
CREATE TABLE IF NOT EXISTS redirects (source INTEGER PRIMARY KEY, target INTEGER NOT NULL, status INTEGER);
CREATE TABLE IF NOT EXISTS sitemaps (url TEXT PRIMARY KEY, status INTEGER, error TEXT, entries INTEGER);
CREATE TABLE IF NOT EXISTS sitemap_entries (target INTEGER NOT NULL, sitemap TEXT);
CREATE TABLE IF NOT EXISTS cuts (url TEXT, reason TEXT);
CREATE TABLE IF NOT EXISTS issues (id TEXT, severity TEXT, url TEXT, related TEXT, details TEXT);
CREATE INDEX IF NOT EXISTS links_by_source ON links(source);
CREATE INDEX IF NOT EXISTS links_by_target ON links(target);
)sql";

// Indexed by int(TAddressKind), so the order must stay that of the enum; SaveAddress writes these
// names and Load maps them back through indexOf.
const char *const kKinds[] = {"page", "resource", "external"};
// Same order as TFetchState and the names Fetch_State_Name gives.
const char *const kStates[] = {"not-requested", "answered", "failed", "timed-out", "blocked"};

// Maps a stored name back to its position; an unknown or empty name gives 0, so it loads as the
// enum's first value ("page", "not-requested").
template <std::size_t N> int indexOf(const char *const (&names)[N], const QByteArray &name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return int(i);
    return 0;
}

// Slots of FStatements: each statement is prepared once on first use and reused; StatementCount
// sizes the list.
enum TStatement {
    SetSetting, PutAddress, PutLink, PutImage, PutForm, PutCanonical, PutAlternate, PutRedirect, PutFrontier,
    DropFrontier, PutSitemap, PutSitemapEntry, PutCut, PutIssue, StatementCount
};

// Stores a string list as a compact JSON array, e.g. {"A", "B"} becomes ["A","B"]; listFromJson
// reads it back, and a NULL or unparsable column gives an empty list.
QByteArray jsonList(const QStringList &list)
{
    return QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact);
}

QStringList listFromJson(const QByteArray &json)
{
    QStringList list;
    for (const QJsonValue &value : QJsonDocument::fromJson(json).array())
        list.append(value.toString());
    return list;
}

// An unmeasured record stores nothing, which auditsFromJson reads back as Measured false.
// Otherwise each audit is keyed by its name from Audit_Id_Names as a two-element array [verdict
// name, details], and readability is one nested object.
QByteArray auditsJson(const TPageAudits &audits)
{
    if (!audits.Measured)
        return {};
    QJsonObject object;
    for (const TAuditIdName &row : Audit_Id_Names) {
        const TAuditResult &result = audits[row.Id];
        object.insert(QLatin1String(row.Name),
                      QJsonArray{QLatin1String(Audit_Verdict_Name(result.Verdict)), QJsonArray::fromStringList(result.Details)});
    }
    const TReadability &r = audits.Readability;
    QJsonObject readability{{u"verdict"_qs, QLatin1String(Audit_Verdict_Name(r.Verdict))},
                            {u"language"_qs, r.Language},
                            {u"averageSentenceWords"_qs, r.AverageSentenceWords},
                            {u"longSentenceShare"_qs, r.LongSentenceShare},
                            {u"longParagraphShare"_qs, r.LongParagraphShare},
                            {u"longestStretchWithoutHeading"_qs, r.LongestStretchWithoutHeading},
                            {u"details"_qs, QJsonArray::fromStringList(r.Details)}};
    // The Flesch score is written only when it has a value, so its absence survives the round
    // trip.
    if (r.FleschReadingEase)
        readability.insert(u"fleschReadingEase"_qs, *r.FleschReadingEase);
    object.insert(u"readability"_qs, readability);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Any name other than the three verdicts' names, including the empty one a missing key gives,
// loads as NotApplicable.
TAuditVerdict verdictFromName(const QString &name)
{
    for (TAuditVerdict verdict : {TAuditVerdict::Pass, TAuditVerdict::Fail, TAuditVerdict::NotApplicable})
        if (name == QLatin1String(Audit_Verdict_Name(verdict)))
            return verdict;
    return TAuditVerdict::NotApplicable;
}

// Inverse of auditsJson: an empty column means not measured. Any non-empty one sets Measured even
// if keys are missing, and a missing audit then loads as NotApplicable with no details.
TPageAudits auditsFromJson(const QByteArray &json)
{
    TPageAudits audits;
    if (json.isEmpty())
        return audits;
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    audits.Measured = true;
    for (const TAuditIdName &row : Audit_Id_Names) {
        const QJsonArray pair = object.value(QLatin1String(row.Name)).toArray();
        audits[row.Id].Verdict = verdictFromName(pair.at(0).toString());
        for (const QJsonValue &detail : pair.at(1).toArray())
            audits[row.Id].Details.append(detail.toString());
    }
    const QJsonObject r = object.value(u"readability").toObject();
    TReadability &readability = audits.Readability;
    readability.Verdict = verdictFromName(r.value(u"verdict").toString());
    readability.Language = r.value(u"language").toString();
    readability.AverageSentenceWords = r.value(u"averageSentenceWords").toDouble();
    readability.LongSentenceShare = r.value(u"longSentenceShare").toDouble();
    readability.LongParagraphShare = r.value(u"longParagraphShare").toDouble();
    readability.LongestStretchWithoutHeading = r.value(u"longestStretchWithoutHeading").toInt();
    // Checked with contains so a missing score stays unset instead of reading as 0.
    if (r.contains(u"fleschReadingEase"))
        readability.FleschReadingEase = r.value(u"fleschReadingEase").toDouble();
    for (const QJsonValue &detail : r.value(u"details").toArray())
        readability.Details.append(detail.toString());
    return audits;
}

// One digit per heading in document order: levels 1, 2, 2, 3 give "1223". Load subtracts '0' from
// each character to rebuild the list, which holds only while every level is a single digit.
QByteArray levelsText(const QList<quint8> &levels)
{
    QByteArray text;
    for (quint8 level : levels)
        text += char('0' + level);
    return text;
}

// Binding helpers: text as UTF-8, copied by SQLite.
void bindText(sqlite3_stmt *s, int at, const QString &text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes; this is needed because utf8 is destroyed when
    // this function returns, before the statement is stepped.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindBytes(sqlite3_stmt *s, int at, const QByteArray &bytes)
{
    // For bytes that are already UTF-8, such as JSON and heading digits; they are stored as TEXT,
    // whereas bindBlob stores a BLOB.
    sqlite3_bind_text(s, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void bindBlob(sqlite3_stmt *s, int at, const QByteArray &bytes)
{
    sqlite3_bind_blob(s, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

QByteArray columnBytes(sqlite3_stmt *s, int at)
{
    // A NULL column gives a null pointer and zero length, so it reads as an empty array; for text
    // columns the blob call returns the text's bytes unchanged.
    const void *data = sqlite3_column_blob(s, at);
    return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(s, at));
}

QString columnText(sqlite3_stmt *s, int at)
{
    return QString::fromUtf8(columnBytes(s, at));
}

// One query over the open database, row by row.
class TQuery {
public:
    // If preparing fails the statement stays null and Next returns false at once, so a bad query
    // reads as an empty result.
    TQuery(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &FStatement, nullptr); }
    ~TQuery() { sqlite3_finalize(FStatement); }
    bool Next() { return FStatement && sqlite3_step(FStatement) == SQLITE_ROW; }
    qint64 Int(int at) const { return sqlite3_column_int64(FStatement, at); }
    QString Text(int at) const { return columnText(FStatement, at); }
    QByteArray Bytes(int at) const { return columnBytes(FStatement, at); }

private:
    sqlite3_stmt *FStatement = nullptr;
};

} // namespace

TCrawlStore::TCrawlStore()
{
    // One null slot per TStatement; Statement fills them lazily.
    FStatements.fill(nullptr, StatementCount);
}

TCrawlStore::~TCrawlStore()
{
    // An open transaction is committed rather than dropped. Every cached statement is then
    // finalized before the connection closes, since sqlite3_close will not close while prepared
    // statements remain.
    if (FInTransaction)
        Commit();
    for (sqlite3_stmt *statement : FStatements)
        sqlite3_finalize(statement);
    sqlite3_close(FDb);
}

bool TCrawlStore::Open(const QString &path, QString &error)
{
    // Opens or creates the file; on failure error holds SQLite's message, or "out of memory" when
    // no handle was allocated.
    if (sqlite3_open_v2(path.toUtf8().constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        error = QString::fromUtf8(FDb ? sqlite3_errmsg(FDb) : "out of memory");
        return false;
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(FDb, 5000);
    // WAL with NORMAL sync: a commit is in the file once the call returns, so
    // a killed process loses nothing committed.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema)) {
        error = FError;
        return false;
    }
    return true;
}

// Runs one or more SQL statements; on failure it keeps SQLite's message in FError, frees it and
// returns false.
bool TCrawlStore::Exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    FError = QString::fromUtf8(message ? message : sqlite3_errmsg(FDb));
    sqlite3_free(message);
    return false;
}

// Prepares the slot's SQL on first use and caches it. Later calls return the cached statement and
// ignore sql, so every caller of a slot must pass the same text, as the three SetSetting users do.
// A failed prepare leaves the slot null and records FError.
sqlite3_stmt *TCrawlStore::Statement(int which, const char *sql)
{
    sqlite3_stmt *&statement = FStatements[which];
    if (!statement && sqlite3_prepare_v2(FDb, sql, -1, &statement, nullptr) != SQLITE_OK)
        FError = QString::fromUtf8(sqlite3_errmsg(FDb));
    return statement;
}

// Runs the statement once and records any failure in FError. It then resets and clears the
// bindings so the cached statement can be bound afresh; cleared parameters are NULL, which
// SaveAddress relies on for the columns it leaves unbound.
void TCrawlStore::Step(sqlite3_stmt *statement)
{
    // A null statement comes from a failed prepare whose error Statement already recorded.
    if (!statement)
        return;
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        FError = QString::fromUtf8(sqlite3_errmsg(FDb));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

bool TCrawlStore::HasCrawl() const
{
    // A crawl counts as stored once SaveSettings has written the "start" key.
    TQuery query(FDb, "SELECT value FROM crawl WHERE key = 'start'");
    return query.Next();
}

bool TCrawlStore::Clear()
{
    // Empties every table between BEGIN and COMMIT so the deletions commit together; the schema
    // itself stays.
    return Exec("BEGIN; DELETE FROM crawl; DELETE FROM pages; DELETE FROM frontier; DELETE FROM links; "
                "DELETE FROM images; DELETE FROM forms; DELETE FROM canonicals; DELETE FROM alternates; "
                "DELETE FROM redirects; DELETE FROM sitemaps; DELETE FROM sitemap_entries; DELETE FROM cuts; "
                "DELETE FROM issues; COMMIT;");
}

void TCrawlStore::Begin()
{
    // Does nothing when a transaction is already open, so calls do not nest; FInTransaction is set
    // only when BEGIN succeeded.
    if (!FInTransaction && Exec("BEGIN"))
        FInTransaction = true;
}

// Reports success only when COMMIT worked and FError holds no error from the writes, which do not
// return their own failures. Without an open transaction it just reports FError.
bool TCrawlStore::Commit()
{
    if (!FInTransaction)
        return FError.isEmpty();
    // Cleared before COMMIT, so a failed COMMIT is not tried again by the destructor.
    FInTransaction = false;
    return Exec("COMMIT") && FError.isEmpty();
}

void TCrawlStore::SaveSettings(const TCrawlSite &site)
{
    // Stores the start, scope, start time and options under fixed keys; the options go as one
    // compact JSON object that Load reads key by key.
    const TCrawlOptions &o = site.Options;
    // The scope goes as its enum number and MaxPageBytes as a double, which holds it exactly for
    // any value below 2^53.
    const QJsonObject options{{u"maxPages"_qs, o.MaxPages},         {u"maxDepth"_qs, o.MaxDepth},
                              {u"scope"_qs, int(o.Scope)},          {u"concurrency"_qs, o.Concurrency},
                              {u"delayMs"_qs, o.DelayMs},           {u"timeoutS"_qs, o.TimeoutS},
                              {u"maxPageBytes"_qs, double(o.MaxPageBytes)},
                              {u"ignoreRobots"_qs, o.IgnoreRobots}, {u"checkExternal"_qs, o.CheckExternal}};
    const QList<QPair<QString, QString>> values = {
        {u"start"_qs, site.StartUrl},
        {u"scope_url"_qs, site.ScopeUrl},
        {u"started"_qs, site.Started.toString(Qt::ISODateWithMs)},
        {u"options"_qs, QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact))}};
    sqlite3_stmt *s = Statement(SetSetting, "INSERT OR REPLACE INTO crawl (key, value) VALUES (?, ?)");
    for (const auto &[key, value] : values) {
        bindText(s, 1, key);
        bindText(s, 2, value);
        Step(s);
    }
}

void TCrawlStore::SaveSetting(const QString &key, const QString &value)
{
    // Writes one key, replacing any earlier value for it.
    sqlite3_stmt *s = Statement(SetSetting, "INSERT OR REPLACE INTO crawl (key, value) VALUES (?, ?)");
    bindText(s, 1, key);
    bindText(s, 2, value);
    Step(s);
}

QString TCrawlStore::Setting(const QString &key) const
{
    // Uses its own statement, finalized before returning; a missing key or a failed prepare gives
    // an empty string.
    sqlite3_stmt *s = nullptr;
    QString value;
    if (sqlite3_prepare_v2(FDb, "SELECT value FROM crawl WHERE key = ?", -1, &s, nullptr) != SQLITE_OK)
        return value;
    bindText(s, 1, key);
    if (sqlite3_step(s) == SQLITE_ROW)
        value = columnText(s, 0);
    sqlite3_finalize(s);
    return value;
}

void TCrawlStore::SaveFinished(const TCrawlSite &site)
{
    // Writes the finish time, whose presence Load_Crawl_Site takes as the crawl having ended. It
    // stores scope_url again so the stored value is the one the site holds at the finish.
    sqlite3_stmt *s = Statement(SetSetting, "INSERT OR REPLACE INTO crawl (key, value) VALUES (?, ?)");
    bindText(s, 1, u"finished"_qs);
    bindText(s, 2, site.Finished.toString(Qt::ISODateWithMs));
    Step(s);
    bindText(s, 1, u"scope_url"_qs);
    bindText(s, 2, site.ScopeUrl);
    Step(s);
}

void TCrawlStore::SaveAddress(TAddressId id, const TCrawledPage &p)
{
    // Writes or replaces one address row under its id; Load requires the ids to run 0, 1, 2...
    // with no gap.
    sqlite3_stmt *s = Statement(
        PutAddress,
        "INSERT OR REPLACE INTO pages (id, url, kind, in_scope, state, error, status, content_type, bytes, "
        "truncated, ttfb_ms, depth, in_sitemap, titles, descriptions, h1s, heading_levels, meta_noindex, "
        "meta_nofollow, header_noindex, header_nofollow, html_lang, word_count, fingerprint, signature, audits) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, "
        "?22, ?23, ?24, ?25, ?26)");
    sqlite3_bind_int64(s, 1, id);
    bindText(s, 2, p.Url);
    // The enum values index kKinds and kStates directly; SQLITE_STATIC is used because those names
    // are literals.
    sqlite3_bind_text(s, 3, kKinds[int(p.Kind)], -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 4, p.InScope);
    sqlite3_bind_text(s, 5, kStates[int(p.State)], -1, SQLITE_STATIC);
    bindText(s, 6, p.Error);
    sqlite3_bind_int(s, 7, p.Status);
    bindText(s, 8, p.ContentType);
    sqlite3_bind_int64(s, 9, p.Bytes);
    sqlite3_bind_int(s, 10, p.Truncated);
    sqlite3_bind_int(s, 11, p.TimeToFirstByteMs);
    sqlite3_bind_int(s, 12, p.Depth);
    sqlite3_bind_int(s, 13, p.InSitemap);
    // The page's parts are bound only for an answered HTML record. For other records columns 14 to
    // 26 stay NULL, which Load reads back as empty lists, zeros and unmeasured audits.
    if (p.State == TFetchState::Answered && p.IsHtml()) {
        bindBytes(s, 14, jsonList(p.Titles));
        bindBytes(s, 15, jsonList(p.Descriptions));
        bindBytes(s, 16, jsonList(p.H1s));
        bindBytes(s, 17, levelsText(p.HeadingLevels));
        sqlite3_bind_int(s, 18, p.MetaNoindex);
        sqlite3_bind_int(s, 19, p.MetaNofollow);
        sqlite3_bind_int(s, 20, p.HeaderNoindex);
        sqlite3_bind_int(s, 21, p.HeaderNofollow);
        bindText(s, 22, p.HtmlLang);
        sqlite3_bind_int(s, 23, p.WordCount);
        // The unsigned fingerprint is stored by its bit pattern as a signed integer and Load casts
        // it back, so values of 2^63 and above round-trip through negative numbers.
        sqlite3_bind_int64(s, 24, qint64(p.ContentFingerprint));
        bindBlob(s, 25, p.NearDuplicateSignature);
        bindBytes(s, 26, auditsJson(p.Audits));
    }
    Step(s);
}

void TCrawlStore::SavePageParts(TAddressId id, const TCrawledPage &p)
{
    // Appends the page's links, images, forms, canonicals and alternates under source id. Rows are
    // inserted, not replaced, so saving the same page twice doubles its parts. Load restores each
    // list in rowid order, the order written here.
    sqlite3_stmt *s = Statement(PutLink, "INSERT INTO links (source, target, anchor, rel, frame, internal, "
                                         "nofollow) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const TCrawlLink &link : p.Links) {
        sqlite3_bind_int64(s, 1, id);
        // NoAddress is stored as -1, which Load turns back into NoAddress because it is no valid
        // id.
        sqlite3_bind_int64(s, 2, link.Target);
        bindText(s, 3, link.Anchor);
        bindText(s, 4, link.Rel);
        bindText(s, 5, link.Frame);
        sqlite3_bind_int(s, 6, link.Internal);
        sqlite3_bind_int(s, 7, link.Nofollow);
        Step(s);
    }
    s = Statement(PutImage, "INSERT INTO images (source, target, alt_present) VALUES (?, ?, ?)");
    for (const TCrawlImage &image : p.Images) {
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int64(s, 2, image.Target);
        sqlite3_bind_int(s, 3, image.AltPresent);
        Step(s);
    }
    s = Statement(PutForm, "INSERT INTO forms (source, target, method) VALUES (?, ?, ?)");
    for (const TCrawlForm &form : p.Forms) {
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int64(s, 2, form.Target);
        bindText(s, 3, form.Method);
        Step(s);
    }
    s = Statement(PutCanonical, "INSERT INTO canonicals (source, target, written, relative, from_header) "
                                "VALUES (?, ?, ?, ?, ?)");
    for (const TCrawlCanonical &canonical : p.Canonicals) {
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int64(s, 2, canonical.Target);
        bindText(s, 3, canonical.Written);
        sqlite3_bind_int(s, 4, canonical.Relative);
        sqlite3_bind_int(s, 5, canonical.FromHeader);
        Step(s);
    }
    s = Statement(PutAlternate, "INSERT INTO alternates (source, target, hreflang, written) VALUES (?, ?, ?, ?)");
    for (const TCrawlAlternate &alternate : p.Alternates) {
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int64(s, 2, alternate.Target);
        bindText(s, 3, alternate.Hreflang);
        bindText(s, 4, alternate.Written);
        Step(s);
    }
}

void TCrawlStore::SaveRedirect(TAddressId source, const TStoredRedirect &redirect)
{
    // Only one hop per address is kept, keyed by source; Resolve_Redirect_Chains follows these
    // hops to build each chain.
    sqlite3_stmt *s = Statement(PutRedirect, "INSERT OR REPLACE INTO redirects (source, target, status) VALUES (?, ?, ?)");
    sqlite3_bind_int64(s, 1, source);
    sqlite3_bind_int64(s, 2, redirect.Target);
    sqlite3_bind_int(s, 3, redirect.Status);
    Step(s);
}

void TCrawlStore::Queue(const TFrontierEntry &entry)
{
    // The frontier holds one row per id; queueing the same id again replaces its depth, follow
    // flag and hop count.
    sqlite3_stmt *s = Statement(PutFrontier, "INSERT OR REPLACE INTO frontier (id, depth, follow, redirect_hops) "
                                             "VALUES (?, ?, ?, ?)");
    sqlite3_bind_int64(s, 1, entry.Id);
    sqlite3_bind_int(s, 2, entry.Depth);
    sqlite3_bind_int(s, 3, entry.Follow);
    sqlite3_bind_int(s, 4, entry.RedirectHops);
    Step(s);
}

void TCrawlStore::Unqueue(TAddressId id)
{
    // Rows still present at load time make Load_Crawl_Site mark the crawl as interrupted.
    sqlite3_stmt *s = Statement(DropFrontier, "DELETE FROM frontier WHERE id = ?");
    sqlite3_bind_int64(s, 1, id);
    Step(s);
}

void TCrawlStore::SaveSitemap(const TSitemapFile &sitemap)
{
    sqlite3_stmt *s = Statement(PutSitemap, "INSERT OR REPLACE INTO sitemaps (url, status, error, entries) VALUES (?, ?, ?, ?)");
    bindText(s, 1, sitemap.Url);
    sqlite3_bind_int(s, 2, sitemap.Status);
    bindText(s, 3, sitemap.Error);
    sqlite3_bind_int(s, 4, sitemap.Entries);
    Step(s);
}

void TCrawlStore::SaveSitemapEntry(const TSitemapEntry &entry)
{
    sqlite3_stmt *s = Statement(PutSitemapEntry, "INSERT INTO sitemap_entries (target, sitemap) VALUES (?, ?)");
    sqlite3_bind_int64(s, 1, entry.Target);
    bindText(s, 2, entry.Sitemap);
    Step(s);
}

void TCrawlStore::SaveCut(const TCrawlCut &cut)
{
    sqlite3_stmt *s = Statement(PutCut, "INSERT INTO cuts (url, reason) VALUES (?, ?)");
    bindText(s, 1, cut.Url);
    bindText(s, 2, cut.Reason);
    Step(s);
}

void TCrawlStore::SaveIssues(const QList<TSiteIssue> &issues)
{
    // Replaces the whole issue list: the old rows go first, so the table holds only the latest
    // findings. Related and details go as JSON arrays.
    Exec("DELETE FROM issues");
    sqlite3_stmt *s = Statement(PutIssue, "INSERT INTO issues (id, severity, url, related, details) VALUES (?, ?, ?, ?, ?)");
    for (const TSiteIssue &issue : issues) {
        bindText(s, 1, issue.Id);
        sqlite3_bind_text(s, 2, Site_Issue_Severity_Name(issue.Severity), -1, SQLITE_STATIC);
        bindText(s, 3, issue.Url);
        bindBytes(s, 4, jsonList(issue.Related));
        bindBytes(s, 5, jsonList(issue.Details));
        Step(s);
    }
}

// Reads the crawl back and fails with FError when no start is stored or the ids are not
// contiguous. Rows whose source is no loaded id are skipped, and targets outside the ids become
// NoAddress.
bool TCrawlStore::Load(TCrawlSite &site, QList<TFrontierEntry> &frontier, QHash<TAddressId, TStoredRedirect> &redirects)
{
    {
        // Unknown keys are ignored, and missing option keys keep the values site.Options already
        // holds.
        TQuery query(FDb, "SELECT key, value FROM crawl");
        while (query.Next()) {
            const QString key = query.Text(0);
            const QString value = query.Text(1);
            if (key == u"start")
                site.StartUrl = value;
            else if (key == u"scope_url")
                site.ScopeUrl = value;
            else if (key == u"started")
                site.Started = QDateTime::fromString(value, Qt::ISODateWithMs);
            else if (key == u"finished")
                site.Finished = QDateTime::fromString(value, Qt::ISODateWithMs);
            else if (key == u"options") {
                const QJsonObject o = QJsonDocument::fromJson(value.toUtf8()).object();
                TCrawlOptions &options = site.Options;
                options.MaxPages = o.value(u"maxPages").toInt(options.MaxPages);
                options.MaxDepth = o.value(u"maxDepth").toInt(options.MaxDepth);
                // Clamped to 0..2, the three TCrawlScope values, so a bad number cannot produce an
                // invalid enum.
                options.Scope = TCrawlScope(qBound(0, o.value(u"scope").toInt(), 2));
                options.Concurrency = o.value(u"concurrency").toInt(options.Concurrency);
                options.DelayMs = o.value(u"delayMs").toInt(options.DelayMs);
                options.TimeoutS = o.value(u"timeoutS").toInt(options.TimeoutS);
                options.MaxPageBytes = qint64(o.value(u"maxPageBytes").toDouble(double(options.MaxPageBytes)));
                // Missing flags load as false.
                options.IgnoreRobots = o.value(u"ignoreRobots").toBool();
                options.CheckExternal = o.value(u"checkExternal").toBool();
            }
        }
    }
    // The same test as HasCrawl: without a start the database holds no crawl.
    if (site.StartUrl.isEmpty()) {
        FError = u"no crawl is stored in this database"_qs;
        return false;
    }
    site.Pages.clear();
    {
        TQuery query(FDb, "SELECT id, url, kind, in_scope, state, error, status, content_type, bytes, truncated, "
                          "ttfb_ms, depth, in_sitemap, titles, descriptions, h1s, heading_levels, meta_noindex, "
                          "meta_nofollow, header_noindex, header_nofollow, html_lang, word_count, fingerprint, "
                          "signature, audits FROM pages ORDER BY id");
        while (query.Next()) {
            const qint64 id = query.Int(0);
            // Pages is indexed by id, so the ids must be 0, 1, 2... in order: with rows 0, 1, 3
            // the third row fails here.
            if (id != site.Pages.size()) {
                FError = u"the database's addresses are not numbered in order"_qs;
                return false;
            }
            TCrawledPage p;
            p.Url = query.Text(1);
            p.Kind = TAddressKind(indexOf(kKinds, query.Bytes(2)));
            p.InScope = query.Int(3);
            p.State = TFetchState(indexOf(kStates, query.Bytes(4)));
            p.Error = query.Text(5);
            p.Status = int(query.Int(6));
            p.ContentType = query.Text(7);
            p.Bytes = query.Int(8);
            p.Truncated = query.Int(9);
            p.TimeToFirstByteMs = qint32(query.Int(10));
            p.Depth = qint32(query.Int(11));
            p.InSitemap = query.Int(12);
            p.Titles = listFromJson(query.Bytes(13));
            p.Descriptions = listFromJson(query.Bytes(14));
            p.H1s = listFromJson(query.Bytes(15));
            // Turns each digit character back into its level: "1223" gives 1, 2, 2, 3.
            for (char level : query.Bytes(16))
                p.HeadingLevels.append(quint8(level - '0'));
            p.MetaNoindex = query.Int(17);
            p.MetaNofollow = query.Int(18);
            p.HeaderNoindex = query.Int(19);
            p.HeaderNofollow = query.Int(20);
            p.HtmlLang = query.Text(21);
            p.WordCount = qint32(query.Int(22));
            p.ContentFingerprint = quint64(query.Int(23));
            p.NearDuplicateSignature = query.Bytes(24);
            p.Audits = auditsFromJson(query.Bytes(25));
            site.Pages.append(std::move(p));
        }
    }
    // Guards against rows that point outside the loaded pages; target gives NoAddress for
    // unresolved targets, which were stored as -1.
    const auto valid = [&](qint64 id) { return id >= 0 && id < site.Pages.size(); };
    const auto target = [&](qint64 id) { return valid(id) ? TAddressId(id) : NoAddress; };
    {
        // The rowid order restores each page's list in the order SavePageParts inserted it.
        TQuery query(FDb, "SELECT source, target, anchor, rel, frame, internal, nofollow FROM links ORDER BY rowid");
        while (query.Next())
            if (valid(query.Int(0)))
                site.Pages[query.Int(0)].Links.append(
                    {target(query.Int(1)), query.Text(2), query.Text(3), query.Text(4), query.Int(5) != 0, query.Int(6) != 0});
    }
    {
        TQuery query(FDb, "SELECT source, target, alt_present FROM images ORDER BY rowid");
        while (query.Next())
            if (valid(query.Int(0)))
                site.Pages[query.Int(0)].Images.append({target(query.Int(1)), query.Int(2) != 0});
    }
    {
        TQuery query(FDb, "SELECT source, target, method FROM forms ORDER BY rowid");
        while (query.Next())
            if (valid(query.Int(0)))
                site.Pages[query.Int(0)].Forms.append({target(query.Int(1)), query.Text(2)});
    }
    {
        TQuery query(FDb, "SELECT source, target, written, relative, from_header FROM canonicals ORDER BY rowid");
        while (query.Next())
            if (valid(query.Int(0)))
                site.Pages[query.Int(0)].Canonicals.append(
                    {query.Text(2), query.Int(3) != 0, query.Int(4) != 0, target(query.Int(1))});
    }
    {
        TQuery query(FDb, "SELECT source, target, hreflang, written FROM alternates ORDER BY rowid");
        while (query.Next())
            if (valid(query.Int(0)))
                site.Pages[query.Int(0)].Alternates.append({query.Text(2), query.Text(3), target(query.Int(1))});
    }
    {
        TQuery query(FDb, "SELECT source, target, status FROM redirects");
        while (query.Next())
            if (valid(query.Int(0)) && valid(query.Int(1)))
                redirects.insert(TAddressId(query.Int(0)), {TAddressId(query.Int(1)), int(query.Int(2))});
    }
    {
        TQuery query(FDb, "SELECT url, status, error, entries FROM sitemaps ORDER BY rowid");
        while (query.Next())
            site.Sitemaps.append({query.Text(0), int(query.Int(1)), query.Text(2), qint32(query.Int(3))});
    }
    {
        TQuery query(FDb, "SELECT target, sitemap FROM sitemap_entries ORDER BY rowid");
        while (query.Next())
            if (valid(query.Int(0)))
                site.SitemapEntries.append({TAddressId(query.Int(0)), query.Text(1)});
    }
    {
        TQuery query(FDb, "SELECT url, reason FROM cuts ORDER BY rowid");
        while (query.Next())
            site.Cuts.append({query.Text(0), query.Text(1)});
    }
    {
        // The frontier comes back sorted by depth, then by id.
        TQuery query(FDb, "SELECT id, depth, follow, redirect_hops FROM frontier ORDER BY depth, id");
        while (query.Next())
            if (valid(query.Int(0)))
                frontier.append({TAddressId(query.Int(0)), qint32(query.Int(1)), query.Int(2) != 0, qint32(query.Int(3))});
    }
    return true;
}

// Rebuilds what the store keeps only as single hops. For each address it follows the hop map to
// its end, recording each hop's address and status, the final record and, without a loop, the
// final record's own status and error. Example: 0 -> 301 -> 1 -> 302 -> 2 gives page 0 Hops [url0
// 301, url1 302], Final 2 and record 2's status.
void Resolve_Redirect_Chains(TCrawlSite &site, const QHash<TAddressId, TStoredRedirect> &redirects)
{
    // Each address's own answer first, since the chains overwrite Status.
    QList<int> ownStatus;
    ownStatus.reserve(site.Pages.size());
    for (const TCrawledPage &page : site.Pages)
        ownStatus.append(page.Status);
    for (TAddressId id = 0; id < site.Pages.size(); ++id) {
        TCrawledPage &page = site.Pages[id];
        // Every record starts as its own final address with no hops, so records without a stored
        // hop keep these values.
        page.FinalUrl = page.Url;
        page.Final = id;
        page.Hops.clear();
        page.RedirectLoop = false;
        auto next = redirects.constFind(id);
        if (next == redirects.constEnd())
            continue;
        // Holds every address visited so far; reaching one again marks a loop. For 0 -> 1 -> 0 the
        // hops are [url0, url1], Final is 0 and RedirectLoop is set.
        QSet<TAddressId> passed{id};
        TAddressId at = id;
        while (next != redirects.constEnd()) {
            page.Hops.append({site.Pages[at].Url, next->Status});
            at = next->Target;
            if (passed.contains(at)) {
                page.RedirectLoop = true;
                break;
            }
            passed.insert(at);
            next = redirects.constFind(at);
        }
        page.Final = at;
        page.FinalUrl = site.Pages[at].Url;
        // A loop has no real final answer, so the address keeps its own status; otherwise it takes
        // the end's status, e.g. 200 from record 2.
        page.Status = page.RedirectLoop ? ownStatus[id] : ownStatus[at];
        // A chain that ends in an unanswered record passes that record's reason on, unless the
        // address already has its own error.
        if (!page.RedirectLoop && site.Pages[at].State != TFetchState::Answered && page.Error.isEmpty())
            page.Error = site.Pages[at].Error;
    }
}

// Opens the database, loads it and resolves the chains; the frontier and redirect map serve only
// to set Interrupted and build the chains.
bool Load_Crawl_Site(const QString &path, TCrawlSite &site, QString &error)
{
    TCrawlStore store;
    if (!store.Open(path, error))
        return false;
    QList<TFrontierEntry> frontier;
    QHash<TAddressId, TStoredRedirect> redirects;
    if (!store.Load(site, frontier, redirects)) {
        error = store.LastError();
        return false;
    }
    // The crawl counts as unfinished when addresses remained queued or no finish time was stored.
    site.Interrupted = !frontier.isEmpty() || !site.Finished.isValid();
    Resolve_Redirect_Chains(site, redirects);
    return true;
}
