/*
 * Turns a validation verdict and a download time into display text. The texts for Valid,
 * NotChecked and PageNotFound come from the analysis text table, while the kind names are fixed
 * strings.
 */
#include "engine/model/validation_result.h"

#include "base/text/analysis_text_table.h"

QString Validation_Status_Text(const TValidationResult &result)
{
    switch (result.Kind) {
    case TValidationResult::NoVerdict: break;
    case TValidationResult::NoAnswer: return QStringLiteral("-");
    // This case and Validation_Display_Text call each other. For Errors, Display_Text returns "3
    // errors" without calling back, so the result is "validation output:3 errors".
    case TValidationResult::Errors: return QLatin1String(strValidation_Errors_Marker) + Validation_Display_Text(result);
    case TValidationResult::Valid: return AnalysisText(TAnalysisText::strValidation_Valid);
    case TValidationResult::NotChecked: return AnalysisText(TAnalysisText::strValidation_Could_Not_Check);
    case TValidationResult::PageNotFound: return AnalysisText(TAnalysisText::strValidation_Fail);
    }
    return QString();
}

QString Validation_Display_Text(const TValidationResult &result)
{
    if (result.Kind == TValidationResult::Errors)
        return QString::number(result.ErrorCount) + QStringLiteral(" errors");
    // The recursion ends here because the status text for NotChecked never calls back into this
    // function.
    if (result.Kind == TValidationResult::NotChecked && !result.Cause.isEmpty())
        return Validation_Status_Text(result) + QStringLiteral(" (") + result.Cause + u')';
    return Validation_Status_Text(result);
}

QString Validation_Kind_Name(TValidationResult::TKind kind)
{
    switch (kind) {
    case TValidationResult::NoVerdict: break;
    case TValidationResult::NoAnswer: return QStringLiteral("no-answer");
    case TValidationResult::Errors: return QStringLiteral("errors");
    case TValidationResult::Valid: return QStringLiteral("valid");
    case TValidationResult::NotChecked: return QStringLiteral("not-checked");
    case TValidationResult::PageNotFound: return QStringLiteral("page-not-found");
    }
    return QStringLiteral("none");
}

QString Download_Time_Text(qint64 milliseconds)
{
    const qint64 ms = qMax<qint64>(0, milliseconds);
    // A negative time counts as 0. For example, 1999 ms gives "1", 950 gives "0.9" and 0 gives
    // "0.0".
    if (ms >= 1000)
        return QString::number(ms / 1000);
    return QStringLiteral("0.") + QString::number(ms / 100);
}
