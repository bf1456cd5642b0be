/*
 * Maps each outcome kind to a fixed word and back by its position in one table, so the table's
 * order must match the order of the TKind enumerators.
 */
#include "engine/pipeline/analyse_options.h"

#include <array>

namespace {

const std::array<const char *, 7> kKindNames = {"finished",  "refused",      "no-working-directory",
                                                "working-directory-refused", "cancelled", "report-failed",
                                                "failed"};

} // namespace

QString Outcome_Kind_Name(TAnalysisOutcome::TKind kind)
{
    return QLatin1String(kKindNames[size_t(kind)]);
}

TAnalysisOutcome::TKind Outcome_Kind_From_Name(const QString &name)
{
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (name == QLatin1String(kKindNames[i]))
            return TAnalysisOutcome::TKind(i);
    // Matching is exact and case-sensitive; any other word, including an empty one, reads as
    // Failed.
    return TAnalysisOutcome::Failed;
}
