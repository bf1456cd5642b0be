/*
 * Fills the Monitoring template with one group of variables per chart of a project's history and
 * writes the result as a page. Set_Monitoring_Variables asks TProjectMonitoringInfo for each
 * chart's script data, which also reports which pages were found, then builds a label that keeps
 * pages not found apart from pages whose searches all failed. Write_Monitoring_Page loads the
 * history, fills and runs the template, creates the folder, copies the chart scripts and writes
 * the page atomically. GenerateMonitoringReport makes sure a working directory exists and uses its
 * Monitoring folder.
 */
#include "engine/history/monitoring_report.h"
#include "base/lang/language.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "base/ini/atomic_file_write.h"
#include "base/text/analysis_text_table.h"
#include "base/files/app_paths.h"
#include "base/files/copy_files.h"
#include "base/files/working_directory.h"
#include "engine/history/history_text_table.h"
#include "engine/history/project_monitoring_info.h"
#include "base/template/simple_template_engine.h"
#include "base/url/url_functions.h"

namespace {

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

// How a page not found is named under its chart: the host and the path, or
// the host alone for a site's root.
QString displayForm(const QString &url)
{
    const QString link = ExtractLinkOnly(url, false);
    const QString host = ExtractDomainName(url);
    // A link part of "/" shows the host alone; any other link is shown as the host followed by the
    // link.
    return link == QLatin1String("/") ? host : host + link;
}

// A page searched without success is "not found"; one whose every search
// failed could not be checked, which is something else.
QStringList pageLabels(const TChartData &chart, const QList<bool> &found, const QList<bool> &checked)
{
    QStringList labels;
    for (qsizetype j = 0; j < chart.Data.size(); ++j) {
        // `found` and `checked` are indexed by page position; QList::value gives false past their
        // end, so a page missing from the lists counts as not found and not checked.
        if (found.value(j))
            continue;
        const QString name = displayForm(chart.Data[j].Url);
        // A page whose address gives an empty display form gets no line.
        if (name.isEmpty())
            continue;
        const THistoryText text = checked.value(j) ? THistoryText::strMonitoringNotFoundInResults
                                                   : THistoryText::strMonitoringPageNotChecked;
        // The translated text holds "%s"; only the inserted name is escaped.
        labels.append(HistoryText(text).replace(QLatin1String("%s"), html(name)));
    }
    return labels;
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The days whose searches failed, the latest few by date.
QString failedDaysLabel(const QList<QDate> &days)
{
    constexpr qsizetype kShown = 5;
    QStringList shown;
    // Takes the last five in list order: with 8 days, entries 3 to 7 are shown, preceded by an
    // ellipsis.
    for (qsizetype i = std::max<qsizetype>(0, days.size() - kShown); i < days.size(); ++i)
        shown.append(dayText(days[i]));
    if (days.size() > kShown)
        shown.prepend(QStringLiteral("\u2026"));
    return HistoryText(THistoryText::strMonitoringFailedDays).replace(QLatin1String("%s"), html(shown.join(u", ")));
}

QString chartLabel(const TChartData &chart, const QList<bool> &found,
                   const TProjectMonitoringInfo::TChartChecks &checks, bool anyFound)
{
    QStringList lines;
    // Three cases follow. Any page found gives one line per page not found. Nothing found, nothing
    // checked and some failed days give a single "not checked" line naming the last failed day,
    // returned early without the failed-days list. Anything else gives "none found".
    const bool anyChecked = checks.Checked.contains(true);
    if (anyFound)
        lines = pageLabels(chart, found, checks.Checked);
    else if (!anyChecked && !checks.FailedDays.isEmpty())
        return html(HistoryText(THistoryText::strMonitoringNotChecked))
            .replace(QLatin1String("%s"), dayText(checks.FailedDays.back()));
    else
        lines.append(html(HistoryText(THistoryText::strMonitoringNoneFoundInResults)));
    if (!checks.FailedDays.isEmpty())
        lines.append(failedDaysLabel(checks.FailedDays));
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

void Set_Monitoring_Variables(TSimpleTemplateEngine &engine, const TProjectMonitoringInfo &info,
                              const QDateTime &now, const QString &timeFormat)
{
    engine.SetVariable(QStringLiteral("chartcount"), QString::number(info.ChartCount()));
    engine.SetVariable(QStringLiteral("lang"), Interface_Language_Code());
    engine.SetVariable(QStringLiteral("time_format"), html(timeFormat));
    engine.SetVariable(QStringLiteral("strMonitoringTitle"), html(HistoryText(THistoryText::strMonitoringTitle)));
    engine.SetVariable(QStringLiteral("strMonitoringSubtitle"), html(HistoryText(THistoryText::strMonitoringSubtitle)));
    engine.SetVariable(QStringLiteral("strNoMonitoringHistory"),
                       html(HistoryText(THistoryText::strNoMonitoringHistory)));
    // Chart variables are numbered from 1, so chart idx is "|idx+1".
    for (int idx = 0; idx < info.ChartCount(); ++idx) {
        const QString n = QString::number(idx + 1);
        bool anyFound = false;
        QList<bool> found;
        // GetChartJsDataVar also fills anyFound and `found`, which GetChartJsDataArr, the hide
        // flag and the label read afterwards, so this call must come first.
        engine.SetVariable(QStringLiteral("data_var|") + n, info.GetChartJsDataVar(idx, anyFound, found, now));
        engine.SetVariable(QStringLiteral("data_arr|") + n, info.GetChartJsDataArr(idx, found));
        engine.SetVariable(QStringLiteral("chart_title|") + n,
                           html(HistoryText(THistoryText::strKeyword) + QStringLiteral(": ") + info.GetKeyword(idx)
                                + QStringLiteral(", ") + info.GetEngine(idx)));
        const TProjectMonitoringInfo::TChartChecks checks = info.GetChartChecks(idx, now);
        engine.SetVariable(QStringLiteral("failed_days|") + n, TProjectMonitoringInfo::GetChartJsDays(checks.FailedDays));
        // chart_hide is set only for a chart with no page found; it is left unset otherwise.
        if (!anyFound)
            engine.SetVariable(QStringLiteral("chart_hide|") + n, QStringLiteral("1"));
        engine.SetVariable(QStringLiteral("chart_label|") + n, chartLabel(info.Charts[idx], found, checks, anyFound));
    }
}

QString Write_Monitoring_Page(const QString &projectFile, const QString &folder)
{
    const TProjectMonitoringInfo info(projectFile);
    TSimpleTemplateEngine engine;
    Set_Monitoring_Variables(engine, info, QDateTime::currentDateTime(), TProjectMonitoringInfo::GetChartJsDateFormat());
    const QString templateFile = Get_Application_Path() + QStringLiteral("Templates/monitoring charts.txt");
    try {
        engine.LoadTemplateFromFile(templateFile);
    } catch (const std::exception &error) {
        throw TMonitoringReportError(error.what());
    }
    const QString page = engine.Execute();
    // An empty result is taken to mean that the template could not be filled.
    if (page.isEmpty())
        throw TMonitoringReportError(QStringLiteral("The template \"%1\" could not be filled").arg(templateFile).toStdString());

    if (!QDir().mkpath(folder))
        throw TMonitoringReportError(QStringLiteral("Cannot create \"%1\"").arg(folder).toStdString());
    const QString pagePath = QDir(folder).absoluteFilePath(QLatin1String(MONITORING_PAGE_NAME));
    // The scripts first: a page that was written has what it needs. The page
    // replaces an old one whole or not at all, and never writes through a
    // link someone left in its place.
    Copy_Files(Get_Application_Path() + QLatin1String(MONITORING_FOLDER_NAME) + u'/',
               QDir(folder).absolutePath() + u'/', false);
    try {
        TAtomicWriteOptions options;
        options.RefuseSymlink = true;
        // The page gets a trailing CR LF and is written as UTF-8.
        Write_File_Atomically(pagePath, (page + QStringLiteral("\r\n")).toUtf8(), options);
    } catch (const TFileWriteError &error) {
        throw TMonitoringReportError(error.what());
    }
    return pagePath;
}

QString GenerateMonitoringReport(const QString &projectFile)
{
    const QString current = Get_Working_Directory();
    // With no working directory one is created; an existing name is used when it is a directory,
    // or else created as one.
    const bool ready = current.isEmpty() ? Create_Working_Directory()
                                         : (QFileInfo(current).isDir() || Create_Directory(current));
    // Read again because creating the directory may be what sets it; an empty name after that
    // still counts as failure.
    if (!ready || Get_Working_Directory().isEmpty())
        throw TMonitoringReportError((AnalysisText(TAnalysisText::strCanNotCreateWorkingDirectory) + u'\n' + Working_Directory_Error()).toStdString());
    return Write_Monitoring_Page(projectFile,
                                 QDir(Get_Working_Directory()).filePath(QLatin1String(MONITORING_FOLDER_NAME)));
}
