/*
 * Converts a project's position history to and from CSV text. Export reads the project's INI
 * document once and writes one row per date key of each history-set section, carrying that set's
 * keyword, engine and page. Import parses the whole text with parseCsv and checks every row with
 * checkedRow before it touches the file, so the first bad row throws and nothing is written. Only
 * then does one UpdateExisting pass write each day into the section that THistorySetIndex finds
 * for its triple.
 */
#include "monitoring/history/history_csv.h"

#include <QDate>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include "analysis/ini/ini_file.h"
#include "monitoring/history/chart_data.h"
#include "monitoring/history/history_sets.h"

namespace {

// Quotes only when needed. A field holding a comma, quote, CR or LF is wrapped in quotes with each
// inner quote doubled, so a"b is written as "a""b". Any other text is written as it is.
QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

struct TCsvRow {
    int Line; // where the row starts, from 1
    QStringList Fields;
};

[[noreturn]] void refuse(int line, const QString &why)
{
    throw THistoryCsvError(QStringLiteral("line %1: %2").arg(line).arg(why).toStdString());
}

// RFC 4180 rows; CR LF or LF ends a row outside quotes; blank lines are skipped.
QList<TCsvRow> parseCsv(const QString &text)
{
    QList<TCsvRow> rows;
    int line = 1;
    // A leading byte order mark is skipped so that it does not become part of the first field.
    qsizetype at = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    while (at < text.size()) {
        // The row keeps the line it starts on. Line breaks inside quoted fields advance line but
        // not row.Line, so an error in a multi-line row names the line where the row began.
        TCsvRow row{line, {}};
        QString field;
        bool rowEnded = false;
        while (!rowEnded) {
            if (at < text.size() && text[at] == u'"') {
                ++at;
                for (;;) {
                    if (at >= text.size())
                        refuse(row.Line, QStringLiteral("a quoted field is not closed"));
                    const QChar c = text[at++];
                    if (c == u'"') {
                        if (at < text.size() && text[at] == u'"') {
                            field += u'"';
                            ++at;
                            continue;
                        }
                        break;
                    }
                    if (c == u'\n')
                        ++line;
                    field += c;
                }
                // After a closing quote only a comma, a line break or the end of the text may
                // follow, so "ab"c is refused.
                if (at < text.size() && text[at] != u',' && text[at] != u'\r' && text[at] != u'\n')
                    refuse(row.Line, QStringLiteral("text after a closing quote"));
            } else {
                while (at < text.size() && text[at] != u',' && text[at] != u'\r' && text[at] != u'\n') {
                    if (text[at] == u'"')
                        refuse(row.Line, QStringLiteral("a quote inside an unquoted field"));
                    field += text[at++];
                }
            }
            row.Fields.append(field);
            field.clear();
            // A comma always starts another field, so a text ending in "a," gives two fields, the
            // second one empty.
            if (at < text.size() && text[at] == u',') {
                ++at;
                continue;
            }
            // A CR, an LF or a CR LF each end the row, and so does the end of the text.
            if (at < text.size() && text[at] == u'\r')
                ++at;
            if (at < text.size() && text[at] == u'\n')
                ++at;
            ++line;
            rowEnded = true;
        }
        // A row that parsed to one empty field is dropped. That is a blank line or a line holding
        // only "". Its line still counts.
        if (!(row.Fields.size() == 1 && row.Fields.front().isEmpty()))
            rows.append(row);
    }
    return rows;
}

struct TImportedDay {
    QString Keyword, Engine, Page, Date;
    int Position;
};

TImportedDay checkedRow(const TCsvRow &row)
{
    // Exactly five columns are needed, and the message quotes the expected header.
    if (row.Fields.size() != 5)
        refuse(row.Line, QStringLiteral("%1 columns where 5 are needed (%2)").arg(row.Fields.size()).arg(QLatin1String(HISTORY_CSV_HEADER)));
    const QString &date = row.Fields[3];
    // The length check refuses anything that is not exactly ten characters, even when QDate parses
    // it.
    if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid() || date.size() != 10)
        refuse(row.Line, QStringLiteral("\"%1\" is not a date as yyyy-MM-dd").arg(date));
    bool ok = false;
    // The position may carry spaces around it. A value that is not an integer, or is below
    // kHistoryMinPosition, is refused.
    const int position = row.Fields[4].trimmed().toInt(&ok);
    if (!ok || position < kHistoryMinPosition)
        refuse(row.Line, QStringLiteral("\"%1\" is not a position (-1 failed, 0 not found, 1 or more)").arg(row.Fields[4]));
    // Keyword, engine and page must be non-blank and on one line. The result keeps them untrimmed.
    for (int i = 0; i < 3; ++i)
        if (row.Fields[i].trimmed().isEmpty() || row.Fields[i].contains(u'\n') || row.Fields[i].contains(u'\r'))
            refuse(row.Line, QStringLiteral("the %1 is empty or holds a line break")
                                 .arg(QStringList{"keyword", "engine", "page"}[i]));
    return {row.Fields[0], row.Fields[1], row.Fields[2], date, position};
}

} // namespace

QString Export_History_Csv(const QString &projectFile)
{
    const TIniDocument document = TIniFile(projectFile).Read();
    QString csv = QLatin1String(HISTORY_CSV_HEADER) + QStringLiteral("\r\n");
    const QLatin1String prefix(HISTORY_SET_PREFIX);
    for (int s = 0; s < document.SectionCount(); ++s) {
        // Only sections whose name carries the history-set prefix are exported.
        if (!document.SectionNameAt(s).startsWith(prefix))
            continue;
        // A duplicated set name is read as the first of them, as every reader does.
        if (document.IndexOfSection(document.SectionNameAt(s)) != s)
            continue;
        // The triple and its trailing comma are built once per set. A missing key gives an empty
        // field.
        const QString triple = csvField(document.ReadStringAt(s, QLatin1String(HISTORY_KEY_KEYWORD), {})) + u','
                               + csvField(document.ReadStringAt(s, QLatin1String(HISTORY_KEY_ENGINE), {})) + u','
                               + csvField(document.ReadStringAt(s, QLatin1String(HISTORY_KEY_WEBSITE), {})) + u',';
        // Each date key of the section becomes one row, triple,date,position, ending in CR LF.
        // Other keys of the set are skipped, and the stored value passes through History_Position
        // before it is written as a number.
        document.ForEachValueAt(s, [&](QStringView key, QStringView value) {
            if (!Is_History_Date_Key(key))
                return;
            csv += triple;
            csv += csvField(key.toString());
            csv += u',';
            csv += QString::number(History_Position(value));
            csv += QStringLiteral("\r\n");
        });
    }
    return csv;
}

int Import_History_Csv(const QString &projectFile, const QString &csv)
{
    const QList<TCsvRow> rows = parseCsv(csv);
    QList<TImportedDay> days;
    for (const TCsvRow &row : rows) {
        // The header is skipped only as the very first row, compared after its fields are joined
        // back with commas and trimmed. Anywhere else it fails as a row whose date is not a date.
        if (row.Line == rows.front().Line && row.Fields.join(u',').trimmed() == QLatin1String(HISTORY_CSV_HEADER))
            continue; // the header line
        // Every row is checked before the file is opened, so a bad row anywhere leaves the project
        // unchanged.
        days.append(checkedRow(row));
    }
    try {
        // THistorySetIndex maps each triple to a section index. The day's date key there is
        // written with the position, replacing a day that is already stored.
        const bool written = TIniFile(projectFile).UpdateExisting([&](TIniDocument &document) {
            THistorySetIndex sets(document);
            for (const TImportedDay &day : days)
                document.WriteStringAt(sets.Find(day.Keyword, day.Engine, day.Page), day.Date,
                                       QString::number(day.Position));
        });
        // UpdateExisting returning false is reported as a missing project file.
        if (!written)
            throw THistoryCsvError(QStringLiteral("%1: no such project file").arg(projectFile).toStdString());
    } catch (const IniFileError &error) {
        throw THistoryCsvError(error.what());
    }
    // The count covers data rows, duplicates included, and leaves out the header.
    return int(days.size());
}
