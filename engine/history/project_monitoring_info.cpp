/*
 * Reads a project file's history sets into charts keyed by keyword and engine, with one line per
 * page, and renders each chart's last month as script text. The constructor first takes the
 * project's non-empty pages, keywords and selected engine domains, then keeps only the history
 * sections whose keyword, engine and website all match those lists case-insensitively; a repeated
 * triple is merged into its first line. The rendering methods take an index into Charts.
 * GetChartJsDataArr expects the found-list that GetChartJsDataVar filled for the same index, since
 * both name the series d1, d2 and so on by line position. Dates are parsed strictly, and only
 * those less than one 30.4375-day month from now, before or after it, are charted.
 */
#include "engine/history/project_monitoring_info.h"
#include "base/lang/language.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>

#include <cmath>
#include <utility>

#include "base/ini/ini_file.h"
#include "base/url/url_functions.h"
#include "engine/project/project_file.h"
#include "engine/history/history_sets.h"

namespace {

// A month as the chart's window counts it.
constexpr double kDaysPerMonth = 30.4375;

bool containsName(const QStringList &list, const QString &name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

// A stored date as a calendar date: a four-digit year, a month and a day of
// one or two digits, separated by "-", naming a real day. Anything else is
// invalid and never charted (its parts are copied into the page's script).
struct TStoredDate {
    QDate Date;
    QStringView Year, Day; // as written
};

// True only for a non-empty run of ASCII digits no longer than `longest`: "7" and "07" pass for a
// limit of 2, while "123" and "1a" fail.
bool digitsOnly(QStringView text, qsizetype longest)
{
    if (text.isEmpty() || text.size() > longest)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

TStoredDate storedDate(QStringView text)
{
    // Without a second "-" the result stays default, so its Date is invalid and the caller skips
    // it.
    const qsizetype first = text.indexOf(u'-');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'-', first + 1);
    if (second < 0)
        return {};
    // A third "-" lands inside the day and fails the digit test. A year that is not four digits or
    // starts with "0" is rejected, and QDate itself rejects impossible days such as month 13.
    const QStringView year = text.first(first), month = text.sliced(first + 1, second - first - 1),
                      day = text.sliced(second + 1);
    if (year.size() != 4 || year.front() == u'0' || !digitsOnly(year, 4) || !digitsOnly(month, 2)
        || !digitsOnly(day, 2))
        return {};
    // Year and Day are views into `text`, so they are valid only while the caller's string lives;
    // GetChartJsDataVar passes the stored measurement's own Date.
    return {QDate(year.toInt(), month.toInt(), day.toInt()), year, day};
}

// Whether the date (at midnight) lies less than one whole month from now,
// either way. Counted on the wall clock, in days and fractions of days.
bool withinLastMonth(const QDate &date, qint64 nowDay, double nowFraction)
{
    // Whole days between the dates plus the part of today already gone. A date 30 days back gives
    // 30.5 at noon, which divided by 30.4375 truncates to 1 and is left out. The same date at
    // 00:30 gives about 30.02, which truncates to 0 and is kept; fabs keeps dates up to a month
    // ahead as well.
    const double days = double(nowDay - date.toJulianDay()) + nowFraction;
    return std::trunc(std::fabs(days) / kDaysPerMonth) < 1.0;
}

// A page address as a script string: the double quotes, CR and LF taken out
// as the legend has always shown it, and what could end the string or the
// script element escaped.
QString scriptString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
        case u'\r':
        case u'\n':
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'<':
            out += QStringLiteral("\\u003c");
            break;
        case u'>':
            out += QStringLiteral("\\u003e");
            break;
        case u'&':
            out += QStringLiteral("\\u0026");
            break;
        case 0x2028:
            out += QStringLiteral("\\u2028");
            break;
        case 0x2029:
            out += QStringLiteral("\\u2029");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

} // namespace

// Entries are kept untrimmed and in file order; only empty ones are skipped.
QStringList Monitored_Pages(const TProjectData &project)
{
    QStringList pages;
    if (!project.PageAddress.isEmpty())
        pages.append(project.PageAddress);
    for (const QString &competitor : project.Competitors)
        if (!competitor.isEmpty())
            pages.append(competitor);
    return pages;
}

QStringList Monitored_Keywords(const TProjectData &project)
{
    QStringList keywords;
    for (const QString &keyword : project.Keywords)
        if (!keyword.isEmpty())
            keywords.append(keyword);
    return keywords;
}

// The checks run in a fixed order and the first one met wins, so a project with no page and no
// keyword reports only NoPage. The trimmed page is used for these tests only.
TMonitoringObstacle Monitoring_Obstacle(const TProjectData &project)
{
    const QString page = project.PageAddress.trimmed();
    if (page.isEmpty())
        return TMonitoringObstacle::NoPage;
    // Without "://", an absolute path such as a drive or root path counts as local, while a
    // relative text is left to the search engines.
    if (IsLocalFile(page) || (!page.contains(u"://") && QFileInfo(page).isAbsolute()))
        return TMonitoringObstacle::LocalPage;
    if (Monitored_Keywords(project).isEmpty())
        return TMonitoringObstacle::NoKeyword;
    // True when every family's list is empty, and also when there are no families at all, since
    // all_of over an empty range is true.
    if (std::all_of(project.SelectedEngines.begin(), project.SelectedEngines.end(),
                    [](const QStringList &engines) { return engines.isEmpty(); }))
        return TMonitoringObstacle::NoEngine;
    return TMonitoringObstacle::None;
}

QString Monitoring_Obstacle_Text(TMonitoringObstacle obstacle)
{
    // None, and any value outside the enum, give the empty string after the switch.
    switch (obstacle) {
    case TMonitoringObstacle::None: break;
    case TMonitoringObstacle::NoPage: return QStringLiteral("the project has no page (--page)");
    case TMonitoringObstacle::LocalPage:
        return QStringLiteral("the project's page is a local file, which no search engine lists; give it a web "
                              "address (--page)");
    case TMonitoringObstacle::NoKeyword: return QStringLiteral("the project has no keyword (--keyword)");
    case TMonitoringObstacle::NoEngine:
        return QStringLiteral("the project uses no search engine (--google, --bing, --yahoo)");
    }
    return {};
}

TProjectMonitoringInfo::TProjectMonitoringInfo(const QString &projectFile)
    : FProjectFile(projectFile)
{
    const TIniDocument document = TIniFile(projectFile).Read();
    const TProjectData project = Read_Project(document);
    AllowedUrls = Monitored_Pages(project);
    AllowedKeywords = Monitored_Keywords(project);
    // Read_Project gives every family its default when the file names none.
    for (TSearchEngine family : Engine_Display_Order)
        AllowedEngines += project.SelectedEngines[family];

    // Only sections whose names start with the history prefix are history sets; project settings
    // sections are passed over.
    const QLatin1String prefix(HISTORY_SET_PREFIX);
    for (int s = 0; s < document.SectionCount(); ++s) {
        if (!document.SectionNameAt(s).startsWith(prefix))
            continue;
        const QString keyword = document.ReadStringAt(s, QLatin1String(HISTORY_KEY_KEYWORD), {});
        const QString engine = document.ReadStringAt(s, QLatin1String(HISTORY_KEY_ENGINE), {});
        const QString url = document.ReadStringAt(s, QLatin1String(HISTORY_KEY_WEBSITE), {});
        // A set whose keyword, engine or page is no longer selected stays in the file but is not
        // charted.
        if (!containsName(AllowedKeywords, keyword) || !containsName(AllowedEngines, engine)
            || !containsName(AllowedUrls, url))
            continue;
        TChartMeasurements measurements;
        // The section's line count is an upper bound: its keyword, engine and website keys are not
        // dates and are skipped below.
        measurements.reserve(document.LineCountAt(s));
        document.ForEachValueAt(s, [&](QStringView key, QStringView value) {
            if (Is_History_Date_Key(key))
                measurements.append({key.toString(), History_Position(value)});
        });
        // A second set of the same triple (older files have them): writers
        // use the first, so its days win and the other's days are added.
        if (TChartUrlData *first = findLine(keyword, engine, url))
            mergeLaterSet(*first, measurements);
        else
            AddOrSet(keyword, engine, measurements, url);
    }
}

// A linear search by case-insensitive match. The returned pointer points into Charts and holds
// only until Charts or that chart's Data is next appended to.
TChartUrlData *TProjectMonitoringInfo::findLine(const QString &keyword, const QString &engine, const QString &url)
{
    for (TChartData &chart : Charts) {
        if (chart.Keyword.compare(keyword, Qt::CaseInsensitive) != 0 || chart.Engine.compare(engine, Qt::CaseInsensitive) != 0)
            continue;
        for (TChartUrlData &line : chart.Data)
            if (line.Url.compare(url, Qt::CaseInsensitive) == 0)
                return &line;
    }
    return nullptr;
}

void TProjectMonitoringInfo::mergeLaterSet(TChartUrlData &line, const TChartMeasurements &later)
{
    // Days are compared as exact texts, so the first set's values win for each day text both sets
    // hold.
    QSet<QString> dates;
    for (const TChartMeasurement &measurement : line.Measurements)
        dates.insert(measurement.Date);
    for (const TChartMeasurement &measurement : later)
        if (!dates.contains(measurement.Date))
            line.Measurements.append(measurement);
    // The order is by the date text. A stable sort keeps equal texts in the order they were added,
    // first set first.
    std::stable_sort(line.Measurements.begin(), line.Measurements.end(),
                     [](const TChartMeasurement &a, const TChartMeasurement &b) { return a.Date < b.Date; });
}

// Replaces rather than merges. The first spelling seen of keyword, engine and url is the one kept
// and shown.
void TProjectMonitoringInfo::AddOrSet(const QString &keyword, const QString &engine,
                                      const TChartMeasurements &measurements, const QString &url)
{
    auto chart = std::find_if(Charts.begin(), Charts.end(), [&](const TChartData &c) {
        return c.Keyword.compare(keyword, Qt::CaseInsensitive) == 0 && c.Engine.compare(engine, Qt::CaseInsensitive) == 0;
    });
    if (chart == Charts.end()) {
        Charts.append({keyword, engine, {}});
        // After the append, the last element is the new chart; the same holds for the new line
        // below.
        chart = Charts.end() - 1;
    }
    auto line = std::find_if(chart->Data.begin(), chart->Data.end(), [&](const TChartUrlData &d) {
        return d.Url.compare(url, Qt::CaseInsensitive) == 0;
    });
    if (line == chart->Data.end()) {
        chart->Data.append({url, {}});
        line = chart->Data.end() - 1;
    }
    line->Measurements = measurements;
}

QString TProjectMonitoringInfo::GetChartJsDataVar(int idx, bool &AnyDataFound, QList<bool> &DataFound) const
{
    // Uses the local wall clock as `now`.
    return GetChartJsDataVar(idx, AnyDataFound, DataFound, QDateTime::currentDateTime());
}

QString TProjectMonitoringInfo::GetChartJsDataVar(int idx, bool &AnyDataFound, QList<bool> &DataFound,
                                                  const QDateTime &now) const
{
    AnyDataFound = false;
    const TChartData &chart = Charts[idx];
    DataFound = QList<bool>(chart.Data.size(), false);
    const qint64 nowDay = now.date().toJulianDay();
    // The part of today gone, as a fraction of a day: at 18:00 it is 0.75.
    const double nowFraction = double(now.time().msecsSinceStartOfDay()) / 86400000.0;
    QString out;
    for (qsizetype j = 0; j < chart.Data.size(); ++j) {
        QString points;
        // Carried over failed searches. For positions 5, failed and 0 the points are 5, null and
        // null, and the line counts as found because last was 5 at the first point; a 0 resets it.
        std::int32_t last = 0;
        for (const TChartMeasurement &measurement : chart.Data[j].Measurements) {
            const TStoredDate date = storedDate(measurement.Date);
            if (!date.Date.isValid() || !withinLastMonth(date.Date, nowDay, nowFraction))
                continue;
            const bool failed = measurement.Position == kPositionFailed;
            if (!failed)
                last = measurement.Position;
            if (last > 0) {
                DataFound[j] = true;
                AnyDataFound = true;
            }
            if (!points.isEmpty())
                points += QStringLiteral(", ");
            points += QStringLiteral("[new Date(");
            points += date.Year;
            points += QStringLiteral(", ");
            // Script months count from 0, so the month is taken from the parsed date minus one.
            // The year and day are copied as written.
            points += QString::number(date.Date.month() - 1);
            points += QStringLiteral(", ");
            points += date.Day;
            points += QStringLiteral("), ");
            points += !failed && last > 0 ? QString::number(last) : QStringLiteral("null");
            points += u']';
        }
        // Every line gets its variable, even an empty "var dN = [];", so the dN numbering in
        // GetChartJsDataArr matches the line position.
        out += QStringLiteral("var d%1 = [%2];\r\n").arg(j + 1).arg(points);
    }
    return out;
}

// A search that found nothing (0) still counts as a check. Failed days are pooled over all the
// chart's lines, so one day failing on several pages is listed once.
TProjectMonitoringInfo::TChartChecks TProjectMonitoringInfo::GetChartChecks(int idx, const QDateTime &now) const
{
    const TChartData &chart = Charts[idx];
    TChartChecks checks;
    checks.Checked = QList<bool>(chart.Data.size(), false);
    const qint64 nowDay = now.date().toJulianDay();
    const double nowFraction = double(now.time().msecsSinceStartOfDay()) / 86400000.0;
    QSet<qint64> failedDays;
    for (qsizetype j = 0; j < chart.Data.size(); ++j) {
        for (const TChartMeasurement &measurement : chart.Data[j].Measurements) {
            const QDate date = storedDate(measurement.Date).Date;
            if (!date.isValid() || !withinLastMonth(date, nowDay, nowFraction))
                continue;
            if (measurement.Position == kPositionFailed)
                failedDays.insert(date.toJulianDay());
            else
                checks.Checked[j] = true;
        }
    }
    // QSet has no order, so the days are sorted ascending before being turned back into dates.
    QList<qint64> days(failedDays.begin(), failedDays.end());
    std::sort(days.begin(), days.end());
    for (qint64 day : days)
        checks.FailedDays.append(QDate::fromJulianDay(day));
    return checks;
}

QString TProjectMonitoringInfo::GetChartJsDays(const QList<QDate> &days)
{
    QStringList dates;
    for (const QDate &day : days)
        dates.append(QStringLiteral("new Date(%1, %2, %3)").arg(day.year()).arg(day.month() - 1).arg(day.day()));
    return dates.join(QStringLiteral(", "));
}

QString TProjectMonitoringInfo::GetChartJsDataArr(int idx, const QList<bool> &FoundData) const
{
    const TChartData &chart = Charts[idx];
    QStringList entries;
    for (qsizetype j = 0; j < chart.Data.size(); ++j)
        if (FoundData.value(j))
            entries.append(QStringLiteral("{label: %1, data: d%2}").arg(scriptString(chart.Data[j].Url)).arg(j + 1));
    return u'[' + entries.join(QStringLiteral(", ")) + u']';
}

QString TProjectMonitoringInfo::GetChartJsDateFormat()
{
    // The interface language's date order, as the page's words.
    return GetChartJsDateFormat(Interface_Locale().dateFormat(QLocale::ShortFormat));
}

QString TProjectMonitoringInfo::GetChartJsDateFormat(const QString &shortDateFormat)
{
    QString format = shortDateFormat;
    // Each group's first form found is replaced, all its occurrences.
    using TForm = std::pair<const char *, const char *>;
    // Within each group the longest form is tried first, so "yyyy" becomes "%Y" rather than two
    // "%y". Month names ("MMM", "MMMM") are charted as numbers. "dd.MM.yyyy" becomes "%d.%m.%Y",
    // and "M/d/yy" becomes "%m/%d/%y".
    auto replaceFirstForm = [&format](std::initializer_list<TForm> forms) {
        for (const TForm &form : forms) {
            if (format.contains(QLatin1String(form.first))) {
                format.replace(QLatin1String(form.first), QLatin1String(form.second));
                return;
            }
        }
    };
    replaceFirstForm({{"yyyy", "%Y"}, {"yy", "%y"}, {"y", "%y"}});
    replaceFirstForm({{"MMMM", "%m"}, {"MMM", "%m"}, {"MM", "%m"}, {"M", "%m"}});
    replaceFirstForm({{"dddd", "%d"}, {"ddd", "%d"}, {"dd", "%d"}, {"d", "%d"}});
    return format;
}
