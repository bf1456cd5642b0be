/*
 * Builds the chart as one SVG string, row by row. Each row holds a label cut to LabelChars, a rect
 * scaled against the largest value, and the number just past the bar's end. An over-long list is
 * first folded so that its last row sums the rest, and all text passes through Html_Escape_Text.
 */
#include "engine/crawl/site_audit_chart.h"

#include "engine/report/report_text.h"

#include <algorithm>

namespace {
constexpr int RowHeight = 22;
constexpr int LabelWidth = 230;
constexpr int BarWidth = 330;
constexpr int ValueWidth = 80;
constexpr int LabelChars = 36;
} // namespace

QString Svg_Bar_Chart(const QString &caption, QList<TChartBar> bars, int rowLimit, const QString &restLabel)
{
    // With 100 bars and a limit of 60, bars 59 to 99 are summed into the 60th row. A limit of 1 or
    // less leaves the list whole.
    if (bars.size() > rowLimit && rowLimit > 1) {
        qint64 rest = 0;
        for (qsizetype i = rowLimit - 1; i < bars.size(); ++i)
            rest += bars[i].Value;
        bars.resize(rowLimit - 1);
        bars.append({restLabel, rest, QString()});
    }
    // Starting at 1 means all-zero or negative values never divide by zero.
    qint64 largest = 1;
    for (const TChartBar &bar : bars)
        largest = std::max(largest, bar.Value);
    const int width = LabelWidth + BarWidth + ValueWidth;
    const int height = std::max<int>(1, int(bars.size())) * RowHeight;
    QString svg = QStringLiteral("<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" "
                                 "role=\"img\" aria-label=\"%3\">")
                      .arg(width)
                      .arg(height)
                      .arg(Html_Escape_Text(caption));
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const TChartBar &bar = bars[i];
        const int y = int(i) * RowHeight;
        // Any positive value is drawn at least one unit wide so it stays visible. Against a
        // largest value of 1,000, a value of 1 would scale to 0.33 and is drawn 1 wide.
        const int length = bar.Value <= 0 ? 0 : std::max(1, int(double(bar.Value) / double(largest) * BarWidth));
        QString label = bar.Label;
        if (label.size() > LabelChars)
            label = label.left(LabelChars - 1) + u'…';
        svg += QStringLiteral("<text x=\"0\" y=\"%1\">%2</text>").arg(y + 15).arg(Html_Escape_Text(label));
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5><title>%6: %7</title></rect>")
                   .arg(LabelWidth)
                   .arg(y + 3)
                   .arg(length)
                   .arg(RowHeight - 6)
                   .arg(bar.Class.isEmpty() ? QString() : QStringLiteral(" class=\"%1\"").arg(Html_Escape_Text(bar.Class)))
                   .arg(Html_Escape_Text(bar.Label))
                   .arg(bar.Value);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>").arg(LabelWidth + length + 6).arg(y + 15).arg(bar.Value);
    }
    return svg + QStringLiteral("</svg>");
}
