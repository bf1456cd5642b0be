#pragma once
// The technical checks of one page and the readability of its text, as the
// result keeps them: one verdict with its explaining details per check.
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

enum class TAuditVerdict { NotApplicable, Pass, Fail };

// The checks, in the order they run and the report, the JSON and the command
// line list them.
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
    StructuredData, // the last check: TAuditIdCount counts up to it
};
inline constexpr int TAuditIdCount = int(TAuditId::StructuredData) + 1;

// The technical checks are one table keyed by TAuditId, one row per check in
// enum order; each layer holds the columns it may know: here the id names,
// in engine/audits the check functions (Audit_Checks), in engine/report the
// caption and suggestion texts. Every part is checked below at compile time.
struct TAuditIdName {
    TAuditId Id;
    const char *Name; // the id the JSON and the command line use
};

inline constexpr std::array<TAuditIdName, TAuditIdCount> Audit_Id_Names{{
    {TAuditId::HttpStatus, "http-status"},
    {TAuditId::Indexable, "indexable"},
    {TAuditId::RobotsTxt, "robots-txt"},
    {TAuditId::Canonical, "canonical"},
    {TAuditId::Hreflang, "hreflang"},
    {TAuditId::LinkText, "link-text"},
    {TAuditId::CrawlableLinks, "crawlable-links"},
    {TAuditId::ImageAlt, "image-alt"},
    {TAuditId::Title, "title"},
    {TAuditId::MetaDescription, "meta-description"},
    {TAuditId::Viewport, "viewport"},
    {TAuditId::StructuredData, "structured-data"},
}};

namespace audit_table_detail {

// True when `rows` (any part of the checks' table) holds exactly one row per
// TAuditId, in enum order.
template <class TRow, std::size_t Count>
constexpr bool Rows_Match_Ids(const std::array<TRow, Count> &rows)
{
    if (Count != std::size_t(TAuditIdCount))
        return false;
    for (std::size_t i = 0; i < Count; ++i)
        if (rows[i].Id != TAuditId(i))
            return false;
    return true;
}

} // namespace audit_table_detail

static_assert(audit_table_detail::Rows_Match_Ids(Audit_Id_Names), "Audit_Id_Names must be indexed by TAuditId");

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

// "http-status", "indexable", ...: the id's name from Audit_Id_Names.
const char *Audit_Id_Name(TAuditId id);
// The id of a name; false when there is none.
bool Audit_Id_From_Name(const QString &name, TAuditId &id);
// "pass", "fail", "not-applicable".
const char *Audit_Verdict_Name(TAuditVerdict verdict);
