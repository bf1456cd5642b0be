// What a crawl writes: the JSON's shape, the CSV files' formula guard, and a
// report that shows hostile titles and addresses as text, loads nothing from
// outside and reads German with the German interface.
#include "base/lang/language.h"
#include "engine/crawl/crawl_csv.h"
#include "engine/crawl/crawl_json.h"
#include "engine/crawl/site_audit_report.h"
#include "engine/crawl/site_audit_style.h"
#include "engine/crawl/site_issues.h"
#include "tests/engine/crawl/crawl_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Hostile_Title = QStringLiteral("=HYPERLINK(\"http://evil.test\")<script>alert(1)</script>\"' & \x01\u2028end");
const QString Hostile_Path = QStringLiteral("/q?x=\"><img src=x onerror=alert(2)>");

// The fixture site with a page whose title and address are made to break out
// of HTML, CSV and JSON, a javascript: link and some issues.
TCrawlSite Hostile_Site()
{
    TCrawlSite site = Fixture_Site();
    TCrawledPage page = Fixture_Page(Hostile_Path);
    page.Titles = {Hostile_Title, QStringLiteral("-2+3")};
    page.Descriptions = {QStringLiteral("@SUM(A1:A9)")};
    const TAddressId hostile = Add_Page(site, page);
    Add_Link(site, 0, hostile, QStringLiteral("+cmd|' /C calc'!A0"));
    const TAddressId script = Add_Page(site, Fixture_Address(QStringLiteral("javascript:alert(3)"), 0,
                                                             TAddressKind::External, false));
    site.Pages[script].State = TFetchState::NotRequested;
    Add_Link(site, hostile, script, QStringLiteral("</td><b>bold</b>"));
    Add_Link(site, hostile, 0);
    const TAddressId gone = Add_Page(site, Fixture_Address(Fixture_Url(QStringLiteral("/gone")), 404));
    Add_Link(site, hostile, gone);
    site.Cuts.append({Fixture_Url(QStringLiteral("/a/a/a/a")), QStringLiteral("<i>too deep</i>")});
    return site;
}

QString Read(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

class CrawlOutputs : public ::testing::Test {
protected:
    void TearDown() override { LoadInterfaceLanguage(ENGLISH_LANGUAGE); }

    QString Report(const TCrawlSite &site, const QList<TSiteIssue> &issues)
    {
        QString error;
        EXPECT_TRUE(Write_Site_Audit_Report(site, issues, dir.path(), error)) << error.toStdString();
        return Read(dir.filePath(QLatin1String(SITE_AUDIT_REPORT_FILE)));
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CrawlOutputs, JsonHasItsShapeAndKeepsEveryTextExactly)
{
    const TCrawlSite site = Hostile_Site();
    const QList<TSiteIssue> issues = Find_Site_Issues(site);
    QString error;
    const QString file = dir.filePath(QStringLiteral("crawl.json"));
    ASSERT_TRUE(Write_Crawl_Json(site, issues, file, error)) << error.toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QJsonParseError parse;
    const QJsonObject json = QJsonDocument::fromJson(in.readAll(), &parse).object();
    ASSERT_EQ(parse.error, QJsonParseError::NoError) << parse.errorString().toStdString();

    EXPECT_EQ(json["start"].toString(), site.StartUrl);
    EXPECT_EQ(json["finished"].toString(), QStringLiteral("2026-05-04T10:01:30Z"));
    const QJsonArray pages = json["pages"].toArray();
    ASSERT_EQ(pages.size(), site.Pages.size());
    const QJsonObject hostile = pages[3].toObject();
    EXPECT_EQ(hostile["url"].toString(), Fixture_Url(Hostile_Path));
    EXPECT_EQ(hostile["finalUrl"].toString(), Fixture_Url(Hostile_Path));
    EXPECT_EQ(hostile["status"].toInt(), 200);
    EXPECT_EQ(hostile["depth"].toInt(), 1);
    EXPECT_EQ(hostile["title"].toString(), Hostile_Title);
    EXPECT_EQ(hostile["titles"].toArray().size(), 2);
    EXPECT_TRUE(pages[4].toObject()["depth"].isNull());

    const QJsonArray issueList = json["issues"].toArray();
    ASSERT_EQ(issueList.size(), issues.size());
    bool sawBroken = false;
    for (const QJsonValue &value : issueList) {
        const QJsonObject issue = value.toObject();
        for (const char *key : {"id", "severity", "url", "related", "details"})
            EXPECT_TRUE(issue.contains(QLatin1String(key))) << key;
        if (issue["id"] == QStringLiteral("broken-link")) {
            sawBroken = true;
            EXPECT_EQ(issue["severity"].toString(), QStringLiteral("error"));
            EXPECT_EQ(issue["url"].toString(), Fixture_Url(QStringLiteral("/gone")));
            EXPECT_EQ(issue["related"].toArray(), QJsonArray{Fixture_Url(Hostile_Path)});
        }
    }
    EXPECT_TRUE(sawBroken);
    const QJsonObject summary = json["summary"].toObject();
    EXPECT_EQ(summary["issues"].toInt(), issues.size());
    EXPECT_EQ(summary["byStatus"].toObject()["404"].toInt(), 1);
    EXPECT_EQ(summary["bySeverity"].toObject()["error"].toInt(), 1);
    EXPECT_EQ(summary["byId"].toObject()["broken-link"].toInt(), 1);
}

TEST_F(CrawlOutputs, CsvCellsCannotBecomeFormulas)
{
    const TCrawlSite site = Hostile_Site();
    QString error;
    ASSERT_TRUE(Write_Crawl_Csv(site, Find_Site_Issues(site), dir.path(), error)) << error.toStdString();
    const QString pages = Read(dir.filePath(QStringLiteral("pages.csv")));
    const QString links = Read(dir.filePath(QStringLiteral("links.csv")));
    const QString issues = Read(dir.filePath(QStringLiteral("issues.csv")));
    EXPECT_TRUE(pages.startsWith(QLatin1String(CRAWL_PAGES_CSV_HEADER) + QStringLiteral("\r\n")));
    EXPECT_TRUE(links.startsWith(QLatin1String(CRAWL_LINKS_CSV_HEADER) + QStringLiteral("\r\n")));
    EXPECT_TRUE(issues.startsWith(QLatin1String(CRAWL_ISSUES_CSV_HEADER) + QStringLiteral("\r\n")));

    // Each text a spreadsheet would run starts with "'", quotes doubled inside quotes.
    EXPECT_TRUE(pages.contains(QStringLiteral(",\"'=HYPERLINK(\"\"http://evil.test\"\")<script>")));
    EXPECT_TRUE(pages.contains(QStringLiteral(",'@SUM(A1:A9),")));
    EXPECT_TRUE(links.contains(QStringLiteral(",'+cmd|' /C calc'!A0,")));
    const QRegularExpression formulaCell(QStringLiteral("(^|,)\"?[=+@]"), QRegularExpression::MultilineOption);
    EXPECT_FALSE(formulaCell.match(pages + links + issues).hasMatch());
    EXPECT_TRUE(issues.contains(QStringLiteral("broken-link,error,") + Fixture_Url(QStringLiteral("/gone"))));
}

TEST_F(CrawlOutputs, ReportShowsHostileTextsAsTextAndLoadsNothingFromOutside)
{
    const TCrawlSite site = Hostile_Site();
    const QString report = Report(site, Find_Site_Issues(site));
    EXPECT_FALSE(report.contains(QStringLiteral("<script")));
    EXPECT_FALSE(report.contains(QStringLiteral("<img")));
    EXPECT_FALSE(report.contains(QStringLiteral("<b>bold")));
    EXPECT_FALSE(report.contains(QStringLiteral("<i>too deep")));
    EXPECT_TRUE(report.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_TRUE(report.contains(QStringLiteral("&lt;i&gt;too deep&lt;/i&gt;")));
    // Addresses are links only when they are web addresses.
    EXPECT_FALSE(report.contains(QStringLiteral("href=\"javascript:")));
    for (const QRegularExpressionMatch &m :
         QRegularExpression(QStringLiteral(R"re((?:href|src)="([^"]*)")re")).globalMatch(report)) {
        const QString target = m.captured(1);
        EXPECT_TRUE(target.startsWith(u'#') || target.startsWith(QLatin1String(Fixture_Host))
                    || target.startsWith(QStringLiteral("Site%20Audit%20files/")))
            << target.toStdString();
    }
    EXPECT_TRUE(report.contains(QStringLiteral("Content-Security-Policy")));
    EXPECT_TRUE(report.contains(QStringLiteral("<svg class=\"chart\"")));
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("Site Audit files/site-audit.css"))), QString::fromUtf8(Site_Audit_Css));
    // Sections per id and the pages' table.
    EXPECT_TRUE(report.contains(QStringLiteral("id=\"issue-broken-link\"")));
    EXPECT_TRUE(report.contains(QStringLiteral("id=\"pages\"")));
}

TEST_F(CrawlOutputs, ReportListsTheFirstThousandOfAnIdAndSaysWhereTheRestAre)
{
    TCrawlSite site = Fixture_Site();
    QList<TSiteIssue> issues;
    for (int i = 0; i < 1500; ++i)
        issues.append({QStringLiteral("depth"), TSiteIssueSeverity::Notice,
                       Fixture_Url(QStringLiteral("/deep%1").arg(i)), {}, {QStringLiteral("6 clicks")}});
    const QString report = Report(site, issues);
    const qsizetype from = report.indexOf(QStringLiteral("id=\"issue-depth\""));
    const qsizetype to = report.indexOf(QStringLiteral("</section>"), from);
    ASSERT_GT(from, 0);
    EXPECT_EQ(report.mid(from, to - from).count(QStringLiteral("<tr><td>")), Site_Audit_Issue_Rows);
    EXPECT_TRUE(report.contains(QStringLiteral("The first 1,000 of 1,500 are listed here; issues.csv holds them all.")));
}

TEST_F(CrawlOutputs, ReportReadsGermanWithTheGermanInterface)
{
    ASSERT_TRUE(LoadInterfaceLanguage(QStringLiteral("German")));
    const TCrawlSite site = Hostile_Site();
    const QString report = Report(site, Find_Site_Issues(site));
    EXPECT_TRUE(report.contains(QStringLiteral("<html lang=\"de\">")));
    for (const char *german : {"Website-Prüfung", "Zusammenfassung", "Seiten nach Status", "Alle Seiten",
                               "Interne Links führen hierher", "Fehler"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(german))) << german;
    for (const char *english : {"Site Audit<", "Summary", "Pages by status", "All pages", "Internal links lead here"})
        EXPECT_FALSE(report.contains(QLatin1String(english))) << english;
}

TEST_F(CrawlOutputs, AnOutputThatCannotBeWrittenSaysSo)
{
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TCrawlSite site = Fixture_Site();
    QString error;
    EXPECT_FALSE(Write_Site_Audit_Report(site, {}, blocker.fileName(), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(Write_Crawl_Csv(site, {}, blocker.fileName(), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(Write_Crawl_Json(site, {}, dir.filePath(QStringLiteral("missing/crawl.json")), error));
    EXPECT_FALSE(error.isEmpty());
}
