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

// The whole history of a project file (every set, shown or hidden).
QString Export_History_Csv(const QString &projectFile);

// Merges rows into the project's history in one locked write: a day already
// stored is overwritten, a new triple gets a new set. Returns the number of
// rows merged. Throws THistoryCsvError naming the line of the first bad row
// (wrong number of columns, a date that is not yyyy-MM-dd, a position below
// -1 or not a number, an unclosed quote); the project is then unchanged.
// Throws it too when the project file does not exist or cannot be written.
int Import_History_Csv(const QString &projectFile, const QString &csv);
