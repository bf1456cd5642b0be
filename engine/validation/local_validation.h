#pragma once
// What the local checker is sent for a page and how its answer is kept.
// The checker gets the page's own bytes (the local file, or what the browser
// received for the address) and never fetches anything itself.
#include <QByteArray>
#include <QString>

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
