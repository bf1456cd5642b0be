// "Monitoring Charts.html" in a real browser (Chromium, offscreen), filled
// from its template the way the program fills it: the charts draw without a
// script error, position 1 is at the top, the dates sit on their days, page
// addresses stay text, no request leaves the folder and a phone gets no
// sideways scrolling. Pictures at a laptop's and a phone's width and a PDF
// print are saved (into PW_REPORT_PNG_DIR when set, else into the test's own
// folder) for a person to look at; run with QT_SCALE_FACTOR=2 for pictures
// at device scale 2.
#include "platform/browser/browser_environment.h"
#include "engine/history/monitoring_report.h"
#include "engine/history/project_monitoring_info.h"
#include "base/template/simple_template_engine.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "tests/support/page_in_browser.h"

#include <algorithm>
#include <cmath>

namespace {

const QString ShareDir = QStringLiteral(PW_SHARE_DIR "/");

// A page address that is markup: it must show up as these very characters.
const QString HostileAddress = QStringLiteral("https://other.example/x?<img src=x onerror=window.pwmOwned=1>&amp;");

// Keeps every console message of level error.
class ConsolePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList errors;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        if (level == ErrorMessageLevel)
            errors.append(QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message));
    }
};

// Three charts as the program describes them: two pages with a gap, one
// chart where nothing was found, one where a page was found and one not.
void SetChartVariables(TSimpleTemplateEngine &engine)
{
    engine.SetVariable(QStringLiteral("chartcount"), QStringLiteral("3"));
    engine.SetVariable(QStringLiteral("time_format"), QStringLiteral("%d.%m.%Y"));

    engine.SetVariable(QStringLiteral("chart_title|1"), QStringLiteral("Keyword: seo tools, google.com"));
    engine.SetVariable(QStringLiteral("data_var|1"),
                       QStringLiteral("var d1 = [[new Date(2026, 11, 01), 7], [new Date(2026, 11, 02), 5], "
                                      "[new Date(2026, 11, 03), null], [new Date(2026, 11, 04), 3], "
                                      "[new Date(2026, 11, 05), 2], [new Date(2026, 11, 06), 1]];\r\n"
                                      "var d2 = [[new Date(2026, 11, 01), 12], [new Date(2026, 11, 02), 9], "
                                      "[new Date(2026, 11, 03), 14], [new Date(2026, 11, 04), null], "
                                      "[new Date(2026, 11, 05), 11], [new Date(2026, 11, 06), 10]];\r\n"));
    engine.SetVariable(QStringLiteral("data_arr|1"), QStringLiteral("[{label: \"http://example.org/\", data: d1}, "
                                                                     "{label: \"%1\", data: d2}]")
                                                         .arg(HostileAddress));
    engine.SetVariable(QStringLiteral("chart_hide|1"), QString());
    engine.SetVariable(QStringLiteral("chart_label|1"), QString());

    engine.SetVariable(QStringLiteral("chart_title|2"), QStringLiteral("Keyword: seo tools, bing.com"));
    engine.SetVariable(QStringLiteral("data_var|2"), QStringLiteral("var d1 = [];\r\nvar d2 = [];\r\n"));
    engine.SetVariable(QStringLiteral("data_arr|2"), QStringLiteral("[{label: \"http://example.org/\", data: d1}, "
                                                                     "{label: \"http://rival.example/\", data: d2}]"));
    engine.SetVariable(QStringLiteral("chart_hide|2"), QStringLiteral("1"));
    engine.SetVariable(QStringLiteral("chart_label|2"), QStringLiteral("None of sites found in top search results."));

    // Days written "08" and "09" are sloppy-mode numbers: the data must not
    // end up in strict code.
    engine.SetVariable(QStringLiteral("chart_title|3"), QStringLiteral("Keyword: &lt;b&gt;shoes&lt;/b&gt;, google.de"));
    engine.SetVariable(QStringLiteral("data_var|3"),
                       QStringLiteral("var d1 = [[new Date(2026, 11, 07), 48], [new Date(2026, 11, 08), 31], "
                                      "[new Date(2026, 11, 09), 22], [new Date(2026, 11, 10), 25]];\r\n"
                                      "var d2 = [];\r\n"));
    engine.SetVariable(QStringLiteral("data_arr|3"), QStringLiteral("[{label: \"http://example.org/shoes\", data: d1}, "
                                                                     "{label: \"http://missing.example/\", data: d2}]"));
    engine.SetVariable(QStringLiteral("chart_hide|3"), QString());
    engine.SetVariable(QStringLiteral("chart_label|3"),
                       QStringLiteral("<span>missing.example/</span> not found in top search results."));
}

// Writes the filled template and the chart scripts into `folder` as the
// program does; returns the page's path.
QString WritePage(const QString &folder, TSimpleTemplateEngine &engine)
{
    QDir().mkpath(folder);
    const QString assets = ShareDir + QStringLiteral("Monitoring");
    QDirIterator files(assets, QDir::Files);
    while (files.hasNext()) {
        const QString file = files.next();
        QFile::copy(file, folder + QLatin1Char('/') + QFileInfo(file).fileName());
    }
    engine.LoadTemplateFromFile(ShareDir + QStringLiteral("Templates/monitoring charts.txt"));
    const QString html = engine.Execute();
    const QString path = folder + QStringLiteral("/Monitoring Charts.html");
    QFile out(path);
    if (html.isEmpty() || !out.open(QIODevice::WriteOnly))
        return QString();
    out.write(html.toUtf8());
    return path;
}

QJsonObject RunScriptForObject(QWebEnginePage &page, const QString &script)
{
    return QJsonDocument::fromJson(RunScript(page, script).toString().toUtf8()).object();
}

QString PictureFolder(const QString &fallback)
{
    const QString folder = qEnvironmentVariableIsSet("PW_REPORT_PNG_DIR") ? qEnvironmentVariable("PW_REPORT_PNG_DIR")
                                                                          : fallback;
    QDir().mkpath(folder);
    return folder;
}

// What the page shows, read in the page: per chart section, whether a plot
// drew (a canvas of non-zero size with pixels of the first series' colour),
// the legend's texts, where positions 1 and 2 are on the y axis, and where the
// x tick labelled with the first day of the data sits.
const char *ChartFacts = R"JS(
(function () {
  function colourPixels(canvas, r, g, b) {
    var data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data, n = 0;
    for (var i = 0; i < data.length; i += 4)
      if (Math.abs(data[i] - r) < 30 && Math.abs(data[i + 1] - g) < 30 && Math.abs(data[i + 2] - b) < 30) n++;
    return n;
  }
  var sections = [];
  document.querySelectorAll('section.pwm-chart').forEach(function (section) {
    var fact = {canvases: 0, drawn: 0, legend: [], label: ''};
    section.querySelectorAll('canvas').forEach(function (c) {
      var box = c.getBoundingClientRect();
      if (box.width > 0 && box.height > 0 && c.width > 0 && c.height > 0) fact.canvases++;
    });
    var base = section.querySelector('canvas.flot-base');
    if (base) fact.drawn = colourPixels(base, 0x2f, 0x5b, 0xea);
    section.querySelectorAll('.pwm-legend li').forEach(function (li) { fact.legend.push(li.textContent); });
    var label = section.querySelector('.pwm-label');
    if (label) fact.label = label.textContent;
    var placeholder = section.querySelector('.pwm-plot');
    var plot = placeholder && jQuery(placeholder).data('plot');
    if (plot) {
      var axes = plot.getAxes();
      fact.top1 = axes.yaxis.p2c(1);
      fact.top2 = axes.yaxis.p2c(2);
      var first = Infinity;
      plot.getData().forEach(function (s) {
        s.data.forEach(function (p) { first = Math.min(first, +p[0]); });
      });
      var day = jQuery.plot.formatDate(new Date(first), '%d.%m.%Y');
      axes.xaxis.ticks.forEach(function (t) { if (t.label === day) fact.tickOffHours = (t.v - first) / 3600000; });
    }
    sections.push(fact);
  });
  return JSON.stringify({
    sections: sections,
    images: document.images.length,
    owned: typeof window.pwmOwned !== 'undefined',
    zoneOffset: new Date(2026, 11, 1).getTimezoneOffset()
  });
})())JS";

struct Browser {
    RequestLog log; // outlives the profile that calls it
    QWebEngineProfile profile; // off the record
    QWebEngineView view;
    ConsolePage *page;

    Browser()
    {
        profile.setUrlRequestInterceptor(&log);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        page = new ConsolePage(&profile, &view);
        view.setPage(page);
        view.resize(1280, 900);
        view.show();
    }
    ~Browser()
    {
        view.setPage(nullptr);
        delete page;
    }
};

void ExpectRequestsInside(RequestLog &log, const QString &folder)
{
    const QString inside = QDir(folder).canonicalPath() + QLatin1Char('/');
    EXPECT_FALSE(log.Urls().isEmpty());
    for (const QUrl &url : log.Urls()) {
        ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).canonicalFilePath().startsWith(inside)) << url.toString().toStdString();
    }
}

} // namespace

TEST(MonitoringPageRender, ChartsDrawWithTopPositionUpAndAddressesAsText)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString folder = work.path() + QStringLiteral("/Monitoring");
    TSimpleTemplateEngine engine;
    SetChartVariables(engine);
    const QString page = WritePage(folder, engine);
    ASSERT_FALSE(page.isEmpty()) << "the template did not fill";

    Browser browser;
    ASSERT_TRUE(Load(browser.view, QUrl::fromLocalFile(page)));
    Wait(300);

    const QJsonObject facts = RunScriptForObject(*browser.page, QLatin1String(ChartFacts));
    const QJsonArray sections = facts.value(QStringLiteral("sections")).toArray();
    ASSERT_EQ(sections.size(), 3) << QJsonDocument(facts).toJson().toStdString();
    const QJsonObject two = sections[0].toObject(), none = sections[1].toObject(), half = sections[2].toObject();

    for (const QJsonObject &drawn : {two, half}) {
        EXPECT_EQ(drawn.value(QStringLiteral("canvases")).toInt(), 2) << QJsonDocument(drawn).toJson().toStdString();
        EXPECT_GT(drawn.value(QStringLiteral("drawn")).toInt(), 200) << "no line of the first page";
        // Position 1 above position 2, on screen.
        EXPECT_LT(drawn.value(QStringLiteral("top1")).toDouble(), drawn.value(QStringLiteral("top2")).toDouble());
        // The tick labelled with the first day sits on that day (local midnight).
        ASSERT_TRUE(drawn.contains(QStringLiteral("tickOffHours"))) << QJsonDocument(drawn).toJson().toStdString();
        EXPECT_LT(std::abs(drawn.value(QStringLiteral("tickOffHours")).toDouble()), 0.01);
    }
    EXPECT_EQ(none.value(QStringLiteral("canvases")).toInt(), 0);
    EXPECT_TRUE(none.value(QStringLiteral("legend")).toArray().isEmpty());
    EXPECT_EQ(none.value(QStringLiteral("label")).toString(), QStringLiteral("None of sites found in top search results."));
    EXPECT_EQ(half.value(QStringLiteral("label")).toString(),
              QStringLiteral("missing.example/ not found in top search results."));
    EXPECT_EQ(half.value(QStringLiteral("legend")).toArray(),
              QJsonArray({QStringLiteral("http://example.org/shoes"), QStringLiteral("http://missing.example/")}));

    // The address with markup is text in the legend and made no element.
    EXPECT_EQ(two.value(QStringLiteral("legend")).toArray(),
              QJsonArray({QStringLiteral("http://example.org/"), HostileAddress}));
    EXPECT_EQ(facts.value(QStringLiteral("images")).toInt(), 0);
    EXPECT_FALSE(facts.value(QStringLiteral("owned")).toBool());
    // main() sets a zone east of Greenwich, where a chart that counts days in
    // UTC puts every point on the day before.
    EXPECT_EQ(facts.value(QStringLiteral("zoneOffset")).toInt(), -540);

    // Pointing at a point of the page with markup in its address: the tip shows
    // the address as text (and is in the laptop picture).
    RunScript(*browser.page, QStringLiteral(R"JS(
        var placeholder = document.getElementById('plot1'), plot = jQuery(placeholder).data('plot');
        var series = plot.getData()[1], point = series.data[1], box = plot.getPlaceholder()[0].getBoundingClientRect();
        var offset = plot.getPlotOffset();
        placeholder.querySelector('canvas.flot-overlay').dispatchEvent(new MouseEvent('mousemove', {bubbles: true,
            clientX: box.left + offset.left + series.xaxis.p2c(+point[0]),
            clientY: box.top + offset.top + series.yaxis.p2c(point[1])}));)JS"));
    Wait(300);
    const QJsonObject tip = RunScriptForObject(*browser.page, QStringLiteral(
        "var tip = document.querySelector('.pwm-tip');"
        "JSON.stringify({text: tip ? tip.textContent : '', images: document.images.length})"));
    EXPECT_TRUE(tip.value(QStringLiteral("text")).toString().startsWith(HostileAddress))
        << tip.value(QStringLiteral("text")).toString().toStdString();
    EXPECT_TRUE(tip.value(QStringLiteral("text")).toString().endsWith(QStringLiteral("02.12.2026: position 9")));
    EXPECT_EQ(tip.value(QStringLiteral("images")).toInt(), 0);

    const QString pictures = PictureFolder(work.path());
    const QString scale = browser.view.devicePixelRatioF() > 1.5 ? QStringLiteral("@2x") : QString();
    SavePicture(browser.view, 1280, pictures + QStringLiteral("/monitoring-charts-laptop%1.png").arg(scale));
    if (scale.isEmpty()) { // printed from the laptop's window
        QEventLoop printed;
        QObject::connect(browser.page, &QWebEnginePage::pdfPrintingFinished, &printed, &QEventLoop::quit);
        browser.page->printToPdf(pictures + QStringLiteral("/monitoring-charts.pdf"));
        QTimer::singleShot(60000, &printed, &QEventLoop::quit);
        printed.exec();
    }
    SavePicture(browser.view, 390, pictures + QStringLiteral("/monitoring-charts-phone%1.png").arg(scale));
    // At a phone's width the charts shrink: nothing scrolls sideways.
    const QJsonObject phone = RunScriptForObject(*browser.page, QStringLiteral(
        "JSON.stringify({scroll: document.documentElement.scrollWidth, width: document.documentElement.clientWidth,"
        " plot: document.querySelector('.pwm-plot canvas').getBoundingClientRect().right})"));
    EXPECT_LE(phone.value(QStringLiteral("scroll")).toInt(), phone.value(QStringLiteral("width")).toInt());
    EXPECT_LE(phone.value(QStringLiteral("plot")).toDouble(), phone.value(QStringLiteral("width")).toDouble());

    EXPECT_TRUE(browser.page->errors.isEmpty()) << browser.page->errors.join(QLatin1Char('\n')).toStdString();
    ExpectRequestsInside(browser.log, folder);
}

TEST(MonitoringPageRender, WithoutHistoryTheTextSaysSo)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString folder = work.path() + QStringLiteral("/Monitoring");
    // Filled by the program's own code, for a project without history.
    TSimpleTemplateEngine engine;
    const TProjectMonitoringInfo noHistory(work.filePath(QStringLiteral("missing.pgwr")));
    Set_Monitoring_Variables(engine, noHistory, QDateTime::currentDateTime(), QStringLiteral("%m/%d/%Y"));
    const QString page = WritePage(folder, engine);
    ASSERT_FALSE(page.isEmpty());

    Browser browser;
    ASSERT_TRUE(Load(browser.view, QUrl::fromLocalFile(page)));
    const QJsonObject facts = RunScriptForObject(*browser.page, QStringLiteral(
        "JSON.stringify({charts: document.querySelectorAll('section.pwm-chart').length,"
        " text: (document.querySelector('.pwm-empty') || {}).textContent || ''})"));
    EXPECT_EQ(facts.value(QStringLiteral("charts")).toInt(), 0);
    EXPECT_TRUE(facts.value(QStringLiteral("text")).toString().startsWith(QStringLiteral("No position history yet")));
    EXPECT_TRUE(browser.page->errors.isEmpty()) << browser.page->errors.join(QLatin1Char('\n')).toStdString();
    ExpectRequestsInside(browser.log, folder);
}

int main(int argc, char **argv)
{
    // A zone nine hours east of UTC: dates at local midnight are on the
    // previous day in UTC.
    qputenv("TZ", "Asia/Tokyo");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareBrowserProcessEnvironment(true);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
