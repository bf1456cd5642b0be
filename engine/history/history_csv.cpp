/*
 * Converts a project's history sets to CSV text and merges CSV rows back into them. Export reads
 * the project's INI document, skips sections that are not history sets or repeat a set name
 * already seen, and writes one row per stored day with the set's three values as cells. Import
 * parses and checks every row first, grouping the days by set, and only then opens one update of
 * the project file. There it finds or creates each set through THistorySetIndex and writes all of
 * that set's days, so a bad row throws before anything is written.
 */
#include "engine/history/history_csv.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringList>

#include <functional>
#include <vector>

#include "base/ini/ini_file.h"
#include "base/text/csv_cells.h"
#include "base/text/windows1252.h"
#include "engine/history/chart_data.h"
#include "engine/history/history_sets.h"

namespace {

[[noreturn]] void refuse(int line, const QString &why)
{
    // The line named is the one the row starts on, so a row whose quoted cell spans several lines
    // is reported by its first line.
    throw THistoryCsvError(QStringLiteral("line %1: %2").arg(line).arg(why).toStdString());
}

// RFC 4180 rows, handed to `row` one by one with the line each starts on;
// CR LF or LF ends a row outside quotes; blank lines are skipped.
void parseCsv(const QString &text, const std::function<void(int line, const QStringList &fields)> &row)
{
    int line = 1;
    // A leading U+FEFF left over from decoding is skipped; otherwise it would become part of the
    // first cell and the header would not match.
    qsizetype at = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    QStringList fields;
    while (at < text.size()) {
        const int rowLine = line;
        fields.clear();
        bool rowEnded = false;
        // Each pass reads one field; only a line end or the end of the text ends the row, while a
        // comma continues it.
        while (!rowEnded) {
            QString field;
            // In a quoted field, commas and line breaks are text and a doubled quote stands for
            // one quote.
            if (at < text.size() && text[at] == u'"') {
                ++at;
                for (;;) {
                    if (at >= text.size())
                        refuse(rowLine, QStringLiteral("a quoted field is not closed"));
                    const QChar c = text[at++];
                    if (c == u'"') {
                        if (at < text.size() && text[at] == u'"') {
                            field += u'"';
                            ++at;
                            continue;
                        }
                        break;
                    }
                    // Line breaks inside quotes still advance the count, so rows after a
                    // multi-line cell report their true line.
                    if (c == u'\n')
                        ++line;
                    field += c;
                }
                // After a closing quote only a comma, a line end or the end of the text may
                // follow, so "ab"c is refused.
                if (at < text.size() && text[at] != u',' && text[at] != u'\r' && text[at] != u'\n')
                    refuse(rowLine, QStringLiteral("text after a closing quote"));
            } else {
                const qsizetype begin = at;
                while (at < text.size() && text[at] != u',' && text[at] != u'\r' && text[at] != u'\n') {
                    if (text[at] == u'"')
                        refuse(rowLine, QStringLiteral("a quote inside an unquoted field"));
                    ++at;
                }
                // Unquoted fields keep their blanks here; checkRow and the import trim only where
                // a number or an emptiness test needs it.
                field = text.sliced(begin, at - begin);
            }
            fields.append(field);
            if (at < text.size() && text[at] == u',') {
                ++at;
                continue;
            }
            // CR and LF are each optional here, so CR LF, a lone LF and a lone CR all end the row,
            // and so does the end of the text.
            if (at < text.size() && text[at] == u'\r')
                ++at;
            if (at < text.size() && text[at] == u'\n')
                ++at;
            ++line;
            rowEnded = true;
        }
        // A blank line parses as one empty field and is dropped, as is a line holding only a
        // quoted empty cell; a line of just commas gives several empty fields and is passed on for
        // checkRow to refuse.
        if (!(fields.size() == 1 && fields.front().isEmpty()))
            row(rowLine, fields);
    }
}

// The days of one history set, as the CSV gives them.
struct TImportedSet {
    // The values as the first row of the set gives them, after Csv_Imported_Text; a new set is
    // created with these spellings.
    QString Keyword, Engine, Page;
    // Kept in row order; a date given twice stays twice.
    std::vector<std::pair<QString, QString>> Days; // date key, position
};

// "yyyy-MM-dd" naming a real day.
bool isDateKey(QStringView text)
{
    // The shape is checked first, then QDate rejects days that do not exist, such as a month 13 or
    // the 30th of February.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return QDate::isValid(text.first(4).toInt(), text.sliced(5, 2).toInt(), text.sliced(8, 2).toInt());
}

// Refuses a data row that does not have exactly five columns, a real yyyy-MM-dd date in the
// fourth, an integer position of at least -1 (blanks around it allowed), and a keyword, engine and
// page that are not blank and hold no line break, since these become INI values.
void checkRow(int line, const QStringList &fields)
{
    if (fields.size() != 5)
        refuse(line, QStringLiteral("%1 columns where 5 are needed (%2)").arg(fields.size()).arg(QLatin1String(HISTORY_CSV_HEADER)));
    const QString &date = fields[3];
    if (!isDateKey(date))
        refuse(line, QStringLiteral("\"%1\" is not a date as yyyy-MM-dd").arg(date));
    bool ok = false;
    const int position = fields[4].trimmed().toInt(&ok);
    if (!ok || position < kHistoryMinPosition)
        refuse(line, QStringLiteral("\"%1\" is not a position (-1 failed, 0 not found, 1 or more)").arg(fields[4]));
    for (int i = 0; i < 3; ++i)
        if (fields[i].trimmed().isEmpty() || fields[i].contains(u'\n') || fields[i].contains(u'\r'))
            refuse(line, QStringLiteral("the %1 is empty or holds a line break")
                             .arg(QStringList{"keyword", "engine", "page"}[i]));
}

} // namespace

// A UTF-16 byte-order mark picks the decoder and is dropped. Otherwise strict UTF-8 is tried, and
// only when it reports an error is the mixed decoder used. `mixed` is set when that result differs
// from a pure Windows-1252 reading, that is, when some parts really were UTF-8.
QString Decode_Csv_Bytes(const QByteArray &bytes, bool &mixed)
{
    mixed = false;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The INI reader knows UTF-16 with its mark; its text is the file's text.
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(QByteArrayView(bytes).sliced(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text = DecodeUtf8OrWindows1252(bytes);
    const QString windows1252 = Windows1252ToString(bytes);
    mixed = text != windows1252;
    return text;
}

QString Export_History_Csv(const QString &projectFile)
{
    TIniDocument document;
    try {
        document = TIniFile(projectFile).ReadChecked();
    } catch (const IniFileError &error) {
        throw THistoryProjectError(error.what());
    }
    // Header first, then CR LF line ends as RFC 4180 writes them.
    QString csv = QLatin1String(HISTORY_CSV_HEADER) + QStringLiteral("\r\n");
    const QLatin1String prefix(HISTORY_SET_PREFIX);
    for (int s = 0; s < document.SectionCount(); ++s) {
        if (!document.SectionNameAt(s).startsWith(prefix))
            continue;
        // A duplicated set name is read as the first of them, as every reader does.
        if (document.IndexOfSection(document.SectionNameAt(s)) != s)
            continue;
        // The three set cells and their trailing comma are built once per set and reused for every
        // day row of that set.
        const QString triple = Csv_Text_Cell(document.ReadStringAt(s, QLatin1String(HISTORY_KEY_KEYWORD), {})) + u','
                               + Csv_Text_Cell(document.ReadStringAt(s, QLatin1String(HISTORY_KEY_ENGINE), {})) + u','
                               + Csv_Text_Cell(document.ReadStringAt(s, QLatin1String(HISTORY_KEY_WEBSITE), {})) + u',';
        document.ForEachValueAt(s, [&](QStringView key, QStringView value) {
            // Only keys beginning with a digit are days; the Keyword, Engine and Website lines and
            // any others are skipped.
            if (!Is_History_Date_Key(key))
                return;
            csv += triple;
            csv += Csv_Field(key.toString());
            csv += u',';
            // History_Position turns a value that is not a number into 0, so the position column
            // always holds an integer.
            csv += QString::number(History_Position(value));
            csv += QStringLiteral("\r\n");
        });
    }
    return csv;
}

int Import_History_Csv(const QString &projectFile, const QString &csv)
{
    // Rows are grouped by set as they are read: each set's days are then
    // written in one pass over its section, so the cost grows with the rows,
    // not with rows times the days stored.
    std::vector<TImportedSet> sets;
    QHash<QString, size_t> setOf;        // by the triple as a look-up matches it
    QHash<QString, size_t> spelledSetOf; // by the triple as the rows spell it
    int rows = 0;
    bool first = true;
    parseCsv(csv, [&](int line, const QStringList &fields) {
        // Only the very first row may be the header, compared after joining its cells with commas
        // and trimming. A header further down is treated as data and refused by checkRow on its
        // date.
        const bool header = first && fields.join(u',').trimmed() == QLatin1String(HISTORY_CSV_HEADER);
        first = false;
        if (header)
            return;
        checkRow(line, fields);
        // Rows name their set as written first (cheap), then as a look-up
        // matches it (without regard to letter case).
        const QString spelled = fields[0] + u'\n' + fields[1] + u'\n' + fields[2];
        // For example, rows spelled "Shoes" and "shoes" have different spelled keys but fold to
        // one key, so they share one set, named as the first of them spells it.
        auto found = spelledSetOf.constFind(spelled);
        if (found == spelledSetOf.constEnd()) {
            const QString keyword = Csv_Imported_Text(fields[0]), engine = Csv_Imported_Text(fields[1]),
                          page = Csv_Imported_Text(fields[2]);
            // The same case-folded, line-break-separated form as THistorySetIndex::tripleKey.
            // Grouping here therefore matches how Find will match sets in the file, and checkRow
            // has kept line breaks out of the raw cells.
            const QString key = keyword.toCaseFolded() + u'\n' + engine.toCaseFolded() + u'\n' + page.toCaseFolded();
            found = setOf.constFind(key);
            if (found == setOf.constEnd()) {
                found = setOf.insert(key, sets.size());
                sets.push_back({keyword, engine, page, {}});
            }
            found = spelledSetOf.insert(spelled, *found);
        }
        // The position is rewritten from its integer, so a cell " 07 " is stored as "7".
        sets[*found].Days.emplace_back(fields[3], QString::number(fields[4].trimmed().toInt()));
        ++rows;
    });
    // Reached only when every row passed checkRow, because a bad row has already thrown out of
    // parseCsv.
    try {
        TIniUpdateOptions options;
        // A missing project file is not created; the update then reports no write, and that is
        // turned into a project error below.
        options.MustExist = true;
        const bool written = Update_Ini_File(
            projectFile,
            [&](TIniDocument &document) {
                // The index is built from the document as read inside the locked update, so new
                // sets take numbers after those the file holds now.
                THistorySetIndex index(document);
                for (const TImportedSet &set : sets)
                    document.WriteStringsAt(index.Find(set.Keyword, set.Engine, set.Page), set.Days);
                return true;
            },
            options);
        if (!written)
            throw THistoryProjectError(QStringLiteral("%1: no such project file").arg(projectFile).toStdString());
    } catch (const IniFileError &error) {
        throw THistoryProjectError(error.what());
    }
    // Counts data rows merged, not distinct days or sets; the header is not counted.
    return rows;
}
