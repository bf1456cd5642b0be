#pragma once
// Sitemap files: a list of page addresses (<urlset>) or of further sitemaps
// (<sitemapindex>), plain or gzip-compressed. Everything is bounded, since a
// sitemap is outside input like any page.
#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr int kMaxSitemapEntries = 50000;
inline constexpr qint64 kMaxSitemapBytes = 50LL * 1000 * 1000;

struct TSitemapDocument {
    bool Index = false;   // a <sitemapindex>: Entries are sitemaps
    QStringList Entries;  // the <loc> values, entities decoded, trimmed
    bool Cut = false;     // more than kMaxSitemapEntries; the rest was dropped
};

// The <loc> values of a sitemap document (the namespace prefix, if any, is
// ignored; CDATA sections are read).
TSitemapDocument Read_Sitemap(const QByteArray &xml);

// The document of a sitemap answer: gzip data (by its magic bytes) is
// inflated up to `maxBytes`; false when it is damaged or inflates past the
// bound (a gzip bomb), with `error` saying which.
bool Sitemap_Document(const QByteArray &body, qint64 maxBytes, QByteArray &document, QString &error);
