#pragma once
// Condenses the validator's answer page into one short verdict. The browser
// reads the page once with kValidationVerdictScript; the decision is plain
// C++ over that answer.
#include "engine/model/validation_result.h"
#include "engine/validation/validation_service.h"

#include <QString>
#include <QVariant>

// What the verdict script finds on the answer page.
struct TValidationFindings {
    int ErrorItems = 0;          // LI elements whose class attribute is exactly "error"
    bool SuccessParagraph = false; // a P element of class "success"
    bool NotCheckedHeading = false; // an H2 element of class "invalid" with id "results"
};

// Application-world script; its value is [error items, success, not checked].
extern const char kValidationVerdictScript[];

// Reads the script's value; anything unexpected reads as nothing found.
TValidationFindings ValidationFindingsFromScript(const QVariant &value);

// The verdict on one page's markup. A page keeps it as a TValidationResult
// (Result()); Text() is its status text, which FromText() reads back for
// answers kept as text.
struct TValidationVerdict {
    enum TKind {
        NoAnswer,     // "-": the browser showed no answer page
        Errors,       // "validation output:" + ErrorCount + " errors"
        Valid,        // strValidation_Valid, "No errors"
        NotChecked,   // strValidation_Could_Not_Check, "Not checked"
        PageNotFound, // strValidation_Fail, "Page not found"
        Unknown,      // a status text that is none of the above
    };
    TKind Kind = NoAnswer;
    int ErrorCount = 0; // Errors only

    // "-" when the browser shows no answer page ("about:blank"), else errors,
    // no errors, not checked or page not found, checked in that order.
    static TValidationVerdict FromFindings(const QString &location, const TValidationFindings &findings);
    // Reads a stored status the way the report always has: the first of the
    // error marker, "No errors", "Page not found" and "Not checked" (in the
    // current language) that the text contains decides; the error count is
    // the number right after the marker. "-" is NoAnswer; anything else Unknown.
    static TValidationVerdict FromText(const QString &status);

    // The page's typed verdict (Unknown: NoVerdict), and back.
    TValidationResult Result() const;
    static TValidationVerdict FromResult(const TValidationResult &result);
    // The status text; empty for Unknown.
    QString Text() const;
    // As the report shows it: the error count and " errors" for Errors,
    // otherwise Text().
    QString Display() const;
    // Where the user can read the service's findings: the saved answer page
    // when there is one, else the service's check address for the page.
    // Only a page with errors or one the service did not check has one.
    QString Result_Address(const TValidationService &service, const QString &pageAddress,
                           const QString &savedAnswer) const;

    bool operator==(const TValidationVerdict &) const = default;
};

// FromFindings(location, findings).Text(): the verdict's status text.
QString ValidationVerdict(const QString &location, const TValidationFindings &findings);
