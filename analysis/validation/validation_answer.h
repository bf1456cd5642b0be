#pragma once
// Keeping the validator's answer for a local page beside the report.
#include <QString>

// Puts "<base href="..." />" in front of every "</head>", so that the saved
// copy still finds the service's style sheets and images.
QString AddValidationBaseElement(const QString &html, const QString &baseHref);

// Writes `html` (UTF-8) to <workingDirectory>/Report_Files/validation_result<n>.htm,
// replacing an older copy. Returns the report-relative address
// "Report_Files/validation_result<n>.htm", or an empty text when writing failed.
QString WriteValidationAnswer(const QString &html, const QString &workingDirectory, int pageIndex);
