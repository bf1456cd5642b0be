#pragma once
// The position history as CSV (RFC 4180), so that histories can move between
// machines and tools: a header line "keyword,engine,page,date,position", then
// one row per stored day of every set in file order; failed searches are -1,
// not found 0.
#include <QString>

#include <stdexcept>

inline constexpr char HISTORY_CSV_HEADER[] = "keyword,engine,page,date,position";

class THistoryCsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The project (not the CSV) is what failed: it cannot be read or written.
class THistoryProjectError : public THistoryCsvError {
public:
    using THistoryCsvError::THistoryCsvError;
};

// The whole history of a project file (every set, shown or hidden). Text
// cells a spreadsheet would take for a formula (starting with "=", "+", "@",
// or "-" and no number) get a leading "'", which the import takes off again.
// Throws THistoryProjectError when the file exists and cannot be read.
QString Export_History_Csv(const QString &projectFile);

// The text of a CSV file: UTF-16 after a byte-order mark, UTF-8 when the
// bytes are that, else Windows-1252 (what spreadsheet programs on Windows
// write). Bytes that mix well-formed UTF-8 with bytes that are not are read
// as UTF-8 where they are that and as Windows-1252 elsewhere, and `mixed`
// says so (a reason to warn).
QString Decode_Csv_Bytes(const QByteArray &bytes, bool &mixed);

// Merges rows into the project's history in one locked write: a day already
// stored is overwritten, a new triple gets a new set. Returns the number of
// rows merged. Throws THistoryCsvError naming the line of the first bad row
// (wrong number of columns, a date that is not yyyy-MM-dd, a position below
// -1 or not a number, an unclosed quote); the project is then unchanged.
// Throws THistoryProjectError when the project file does not exist or cannot
// be read or written; the file is then as it was. The cost is linear in the
// rows and the days stored.
int Import_History_Csv(const QString &projectFile, const QString &csv);
