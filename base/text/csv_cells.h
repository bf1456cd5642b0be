#pragma once
// Cells of CSV files (RFC 4180) that people open in spreadsheet programs.
#include <QString>
#include <QStringView>

// The text as one field: quoted (inner quotes doubled) when it holds a comma,
// a quote or a line break.
QString Csv_Field(const QString &text);

// A text cell as exported: a spreadsheet would take a text starting with
// "=", "+" or "@", or with "-" and no number, for a formula, so such a text
// gets one leading "'" (and so does one that is such a text after its own
// leading apostrophes, so that Csv_Imported_Text takes exactly one off).
QString Csv_Text_Cell(const QString &text);

// A text cell as read back: the "'" Csv_Text_Cell added taken off again.
QString Csv_Imported_Text(const QString &cell);
