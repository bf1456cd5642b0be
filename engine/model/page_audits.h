#pragma once
// The technical checks of one page and the readability of its text, as the
// result keeps them: one verdict with its explaining details per check.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class TAuditVerdict { NotApplicable, Pass, Fail };

// The checks, in the order the report and the JSON list them.
enum class TAuditId {
    HttpStatus,
    Indexable,
    RobotsTxt,
    Canonical,
    Hreflang,
    LinkText,
    CrawlableLinks,
    ImageAlt,
    Title,
    MetaDescription,
    Viewport,
    StructuredData,
};
inline constexpr int TAuditIdCount = 12;

struct TAuditResult {
    TAuditVerdict Verdict = TAuditVerdict::NotApplicable;
    QStringList Details; // plain text, one finding each
};

struct TReadability {
    TAuditVerdict Verdict = TAuditVerdict::NotApplicable;
    QString Language;                       // "en", "de" or another language; empty when unknown
    std::optional<double> FleschReadingEase; // English Flesch or German Amstad; none for other languages
    double AverageSentenceWords = 0;
    double LongSentenceShare = 0;  // percent of sentences over 20 words
    double LongParagraphShare = 0; // percent of paragraphs over 150 words
    int LongestStretchWithoutHeading = 0; // words
    QStringList Details; // the measures out of range
};

struct TPageAudits {
    bool Measured = false; // false: the page was never audited (nothing is written for it)
    std::array<TAuditResult, TAuditIdCount> Results;
    TReadability Readability;

    TAuditResult &operator[](TAuditId id) { return Results[size_t(id)]; }
    const TAuditResult &operator[](TAuditId id) const { return Results[size_t(id)]; }
};

// "http-status", "indexable", ...: the ids the JSON and the command line use.
const char *Audit_Id_Name(TAuditId id);
// The id of a name; false when there is none.
bool Audit_Id_From_Name(const QString &name, TAuditId &id);
// "pass", "fail", "not-applicable".
const char *Audit_Verdict_Name(TAuditVerdict verdict);
