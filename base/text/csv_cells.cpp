/*
 * Escapes text cells against formula reading in spreadsheets and quotes CSV fields. Import undoes
 * only the apostrophe that export added.
 */
#include "base/text/csv_cells.h"

namespace {

// Whether a spreadsheet would take the text for a formula: it starts with
// "=", "+" or "@", or with "-" and is no number.
bool formulaLike(QStringView text)
{
    if (text.isEmpty())
        return false;
    if (text.front() == u'=' || text.front() == u'+' || text.front() == u'@')
        return true;
    if (text.front() != u'-')
        return false;
    bool number = false;
    // A leading "-" followed by a number, as in "-5", stays plain. "-x" is taken for a formula.
    static_cast<void>(text.toDouble(&number));
    return !number;
}

QStringView withoutLeadingApostrophes(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at] == u'\'')
        ++at;
    return text.sliced(at);
}

} // namespace

QString Csv_Field(const QString &text)
{
    // Line breaks force quotes, so a multi-line text stays in one field.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString Csv_Text_Cell(const QString &text)
{
    // Apostrophes are skipped before the test. So "'=A1" is exported as "''=A1", and
    // Csv_Imported_Text gives "'=A1" back.
    return Csv_Field(formulaLike(withoutLeadingApostrophes(text)) ? u'\'' + text : text);
}

QString Csv_Imported_Text(const QString &cell)
{
    if (cell.startsWith(u'\'') && formulaLike(withoutLeadingApostrophes(cell)))
        return cell.mid(1);
    return cell;
}
