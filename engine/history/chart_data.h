#pragma once
// The position history of a project in memory: one chart per keyword and
// engine domain, one line per page address, one measurement per day.
#include <QList>
#include <QString>

#include <cstdint>

// A position as stored: the overall position, 0 for not found on the first
// two result pages, -1 for a failed search.
inline constexpr std::int32_t kPositionNotFound = 0;
inline constexpr std::int32_t kPositionFailed = -1;
inline constexpr std::int32_t kHistoryMinPosition = kPositionFailed;

struct TChartMeasurement {
    QString Date; // "yyyy-MM-dd" as stored
    std::int32_t Position = 0;
};
using TChartMeasurements = QList<TChartMeasurement>;

struct TChartUrlData {
    QString Url;
    TChartMeasurements Measurements;
};

struct TChartData {
    QString Keyword;
    QString Engine;
    QList<TChartUrlData> Data;
};
