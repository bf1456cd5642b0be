#pragma once
// What the local checker is sent for a page and how its answer is kept.
// The checker gets the page's own bytes (the local file, or what the browser
// received for the address) and never fetches anything itself.
#include <QByteArray>
#include <QString>

#include "engine/validation/validation_verdict.h"

struct TCheckerPost {
    QByteArray Body;
    QByteArray ContentType;
    QString Problem; // why the page is not sent (too large, unreadable); empty when it is
};

// The bytes of the page at `pageAddress` to send: a local file is read from
// disk; any other page is `received` (what the browser got, with the
// Content-Type it came with). `receivedTooLarge`: the browser's copy stopped
// at the limit. At most `maxBytes` are ever sent.
TCheckerPost LocalCheckerPost(const QString &pageAddress, const QByteArray &received, const QString &receivedType,
                              bool receivedTooLarge, qint64 maxBytes);

// The Content-Type the checker is told: an HTML or XHTML type as the server
// sent it (with its charset), "text/html" for anything else.
QByteArray CheckerContentType(const QString &served);

// The file name of the checker's style sheet beside saved answer pages.
inline constexpr char kCheckerStyleSheetFile[] = "validation_style.css";

// The answer page as kept in Report_Files: its style sheet is the copy
// beside it, the checker's icon is left out, so it needs nothing from the
// checker's address.
QString LocalAnswerForReport(const QString &html);

// What the verdict rules find on the checker's answer page (the same
// rules as for an answer page in the browser: LI elements of class exactly
// "error", a P of class "success", an H2 of class "invalid" and id "results").
TValidationFindings LocalAnswerFindings(const QString &answerHtml);

// Keeps the answer page, script-free and fit for the report (LocalAnswerForReport),
// as Report_Files/validation_result<n>.htm of `workingDirectory`, with the
// checker's style sheet (the file `styleSheet`) copied beside it; returns the
// value for wsValidation_URL (empty when it could not be written).
QString SaveLocalValidationAnswer(const QString &answerHtml, const QString &workingDirectory, int pageIndex,
                                  const QString &styleSheet);
