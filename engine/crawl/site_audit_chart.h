#pragma once
// A horizontal bar chart as inline SVG: one row per label, the bar's length
// in proportion to the largest value. No script and no style attribute, so
// that the report's content security policy can forbid both.
#include <QList>
#include <QString>

struct TChartBar {
    QString Label;   // plain text (escaped here)
    qint64 Value = 0;
    QString Class;   // the bar's CSS class ("error"); empty for the default colour
};

// At most `rowLimit` rows: the rest are summed into one last row labelled `restLabel`.
QString Svg_Bar_Chart(const QString &caption, QList<TChartBar> bars, int rowLimit = 60,
                      const QString &restLabel = QStringLiteral("…"));
