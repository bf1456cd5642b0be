#pragma once
// A page's markup verdict and its download time as measured: kept as kind,
// count and number, and put into words only where they are shown (the
// report, the result file), in the interface language.
#include <QString>

struct TValidationResult {
    enum TKind {
        NoVerdict,    // not validated (yet)
        NoAnswer,     // the validator showed no answer page: "-"
        Errors,       // ErrorCount errors
        Valid,        // "No errors"
        NotChecked,   // the service could not check the page
        PageNotFound, // the service did not find the page
    };
    TKind Kind = NoVerdict;
    int ErrorCount = 0; // Errors only
    // NotChecked: why, when the service itself could not be had ("the
    // validator could not be reached: ..."); empty when it said so itself.
    QString Cause = QString();

    bool operator==(const TValidationResult &) const = default;
};

// The marker that begins the status text of a page with errors.
inline constexpr char strValidation_Errors_Marker[] = "validation output:";

// The status text: "-", "validation output:" + count + " errors", or the
// named text of the kind; empty for NoVerdict.
QString Validation_Status_Text(const TValidationResult &result);
// As the report shows it: the count and " errors" for Errors, "Not checked
// (cause)" for a page the service could not be asked about, else the status text.
QString Validation_Display_Text(const TValidationResult &result);
// Stable names for files read by programs: "none", "no-answer", "errors",
// "valid", "not-checked", "page-not-found".
QString Validation_Kind_Name(TValidationResult::TKind kind);

// Seconds as the report shows them: "0." and the tenths under a second,
// whole seconds (cut, not rounded) from one second on.
QString Download_Time_Text(qint64 milliseconds);
