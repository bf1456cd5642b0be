#pragma once
// The texts of one loaded page that the measurements need, read from the
// browser's live document in one go (see kPageSnapshotScript). Measuring
// works on this snapshot only, so it needs no browser.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

#include "engine/audits/audit_input.h"

struct TPageSnapshot {
    QString LocationHost;           // host name of the document's location
    QStringList Title;              // rendered text of each TITLE element
    QStringList MetaDescription;    // content of each META name="description"
    QStringList MetaKeywords;       // content of each META name="keywords"
    std::array<QStringList, 6> Headings; // [0] H1 ... [5] H6, rendered texts
    QStringList Bold;               // rendered text of each B element
    QStringList Strong;             // rendered text of each STRONG element
    QStringList Body;               // rendered text of each BODY element
    QStringList ImgAlt;             // alt of each IMG ("" when absent)
    QStringList ImgAltInA;          // non-empty alt of each IMG inside each A
    QStringList LinkHosts;          // host name of each A in the link collection
    TAuditSnapshot Audit;           // what the technical checks read
};

// The application-world script that prepares the document (script elements
// emptied, a space after every list item) and returns the snapshot as JSON.
extern const char kPageSnapshotScript[];

// Reads the script's JSON answer. Missing or malformed members read as empty,
// so a page the browser could not give us is measured as an empty page.
TPageSnapshot PageSnapshotFromJson(const QByteArray &json);
