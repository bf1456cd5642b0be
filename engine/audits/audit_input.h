#pragma once
// What the technical checks read: the page's own parts that the snapshot
// collects, the main document's HTTP answer and the site's robots.txt. All
// plain values, so the checks run without a browser or a network.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One <meta name=... content=...>.
struct TAuditMeta {
    QString Name; // as written
    QString Content;
};

// One <link> whose rel names "canonical" or "alternate" (or the same from a
// Link header of the HTTP answer).
struct TAuditLink {
    QString Rel;
    QString Href;       // the attribute as written
    bool HasHreflang = false;
    QString Hreflang;
    bool InHead = true; // false for a <link> inside <body>
};

struct TAuditAnchor {
    bool HasHref = false;
    QString Href;         // the attribute as written
    QString ResolvedHref; // against the document's address
    QString Rel;
    QString Role;
    bool HasName = false;
    bool HasOnclick = false;
    QString Text;         // rendered text
};

struct TAuditImage {
    bool HasAlt = false;
    bool HasOtherName = false; // a non-empty aria-label, aria-labelledby or title
    QString Role;
    bool Hidden = false;       // not rendered, or inside aria-hidden="true"
    QString Src;
};

// A heading or a block of body text, in document order.
struct TTextBlock {
    bool Heading = false;
    QString Text;
};

struct TAuditSnapshot {
    QString DocumentUrl;
    QString HtmlLang;     // <html lang>
    bool HasTitle = false; // a <title> element exists
    QString Title;        // document.title
    QList<TAuditMeta> Metas;
    QList<TAuditLink> Links;
    QList<TAuditAnchor> Anchors;
    QList<TAuditImage> Images;
    QStringList JsonLd;   // the text of each application/ld+json block, as written
    QList<TTextBlock> TextBlocks;
    QString BodyText;     // the rendered body, for pages without block elements
};

// The main document's HTTP answer after redirects.
struct TPageHttpAnswer {
    bool Requested = false; // false for pages that are no http(s) pages
    bool Received = false;  // false: the request failed
    QString Error;         // why there is no answer; with one, why its redirect was not followed
    QString FinalUrl;
    int Status = 0;
    QList<QPair<QByteArray, QByteArray>> Headers; // names in lower case, in order

    // Every value of header `name` (lower case).
    QList<QByteArray> HeaderValues(const QByteArray &name) const;
};

struct TRobotsTxtAnswer {
    bool Requested = false; // false for pages that are no http(s) pages
    bool Received = false;
    QString Error;
    int Status = 0;
    QByteArray Body; // at most kMaxRobotsTxtBytes, ending with a whole line when it was cut
    bool Cut = false; // the file is longer than kMaxRobotsTxtBytes: what follows was not read
};

inline constexpr qint64 kMaxRobotsTxtBytes = 512 * 1024;

// Reads the "audit" part of the snapshot's JSON answer; missing members read
// as empty.
class QJsonObject;
TAuditSnapshot AuditSnapshotFromJson(const QJsonObject &audit);
