#pragma once
// Condenses the validator's answer page into one short verdict. The browser
// reads the page once with kValidationVerdictScript; the decision is plain
// C++ over that answer.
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

// "-" when the browser shows no answer page ("about:blank"), else
// "validation output:" + n + " errors", "No errors", "Not checked" or
// "Page not found", checked in that order.
QString ValidationVerdict(const QString &location, const TValidationFindings &findings);
