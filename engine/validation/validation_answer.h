#pragma once
// Keeping the validator's answer for a local page beside the report.
#include <QString>

// Puts "<base href="..." />" in front of every "</head>", so that the saved
// copy still finds the service's style sheets and images.
QString AddValidationBaseElement(const QString &html, const QString &baseHref);

// The answer page made inert before it is kept: the service (plain HTTP by
// default, or a tampered one) must not run script from the report's folder.
// A Content-Security-Policy <meta> forbidding script and plug-ins becomes the
// first element of the head, <script> elements are removed, and on*
// attributes are dropped from every tag.
inline constexpr char kValidationAnswerPolicy[] = "script-src 'none'; object-src 'none'";
QString ScriptFreeValidationAnswer(const QString &html);

// Writes `html` (UTF-8) to <workingDirectory>/Report_Files/validation_result<n>.htm,
// replacing an older copy. Returns the report-relative address
// "Report_Files/validation_result<n>.htm", or an empty text when writing failed.
QString WriteValidationAnswer(const QString &html, const QString &workingDirectory, int pageIndex);
