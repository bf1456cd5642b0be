/*
 * Generate_Report checks its inputs, builds one TReportContext and one ReportRun on its stack,
 * then writes the complete report, every view and the assets, in that order. ReportRun composes
 * each HTML file from the frame's fragments (header, thumbnails, spacing, footer) and the section
 * builders. All of them share the one context, so suggestions raised by earlier sections are there
 * when the suggestions section runs last. Each file passes through ProcessTags and
 * WriteReportFile, and any write failure raises TReportWriteError. CopyAssets then fills
 * Report_Files with the program's assets and the user's logo, and the path of the complete report
 * is returned.
 */
#include "engine/report/report_builder.h"

#include "base/files/app_paths.h"
#include "engine/report/report_assets.h"
#include "engine/report/report_text_table.h"
#include "engine/report/report_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Joins the working directory, which is kept without a trailing slash, and a file name with one
// '/'. For example, "/tmp/run" and REPORT_FULL_FILE give "/tmp/run/Full Report.html".
QString FilePath(const TReportContext &context, const char *name)
{
    return context.Environment.WorkingDirectory + QLatin1Char('/') + QString::fromUtf8(name);
}

// UTF-8 without a byte-order mark, followed by CR LF, replacing an existing
// file. Every failure (a full or read-only disk included) is raised; the
// data is not forced to the disk, since the report is regenerated at will.
void WriteReportFile(const QString &path, const QString &text)
{
    // A fresh file rather than a truncated one: the file system then does
    // not push the old file's replacement to the disk on close.
    if (QFileInfo(path).isFile())
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw TReportWriteError("Cannot create the report file " + path.toStdString() + ": "
                                + file.errorString().toStdString());
    QByteArray bytes = text.toUtf8();
    bytes.append("\r\n");
    // bytes.size() counts the appended CR LF, so a short write or a failed flush both leave
    // written false.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // file.error() is read after close() so that a failure reported while closing also raises.
    if (!written || file.error() != QFileDevice::NoError)
        throw TReportWriteError("Cannot write the report file " + path.toStdString() + ": "
                                + file.errorString().toStdString());
}

// The texts are looked up with ReportText at each Title() or Subtitle() call rather than stored.
struct TitlePair {
    TReportText title;
    TReportText subtitle;
    QString Title() const { return ReportText(title); }
    QString Subtitle() const { return ReportText(subtitle); }
};

// One pair per section. The complete report passes both strings to its section builders, while
// each view passes them only to its one-line header.
const TitlePair FullTitles{TReportText::strTitleFullReport, TReportText::strSubtitleFullReport};
const TitlePair QualityTitles{TReportText::strTitleQuality, TReportText::strSubtitleQuality};
const TitlePair KeywordTitles{TReportText::strTitleKeywords, TReportText::strSubtitleKeywords};
const TitlePair ChartTitles{TReportText::strTitleDensCharts, TReportText::strSubtitleDensCharts};
const TitlePair CloudTitles{TReportText::strTitleWordCloud, TReportText::strSubtitleWordCloud};
const TitlePair SpiderTitles{TReportText::strTitleSpider, TReportText::strSubtitleSpider};

// The page count is read once at construction. FullReport must run before WriteViews, because only
// FullReport calls Add_Pages_Thumbnails, which raises the introductory suggestion the suggestions
// view lists.
class ReportRun {
public:
    ReportRun(TReportContext &context, const TReportSectionBuilders &sections)
        : context(context), sections(sections), pages(context.Number_of_Pages())
    {
        // Set before any header is built, because Load_Header_Of_Report reads HasTechnicalChecks
        // to decide whether to link to the technical block.
        context.HasTechnicalChecks = sections.Technical != nullptr;
    }

    QString FullReport()
    {
        // Built once and appended after each section except the last.
        const QString spacing = Add_Spacing(context);
        QString text = Load_Header_Of_Report(context, pages, FullTitles.Title(), FullTitles.Subtitle(), true);
        text += Add_Pages_Thumbnails(context, pages);
        text += sections.Quality(context, pages, QualityTitles.Title(), QualityTitles.Subtitle());
        text += spacing;
        if (sections.Technical) {
            text += sections.Technical(context, pages);
            text += spacing;
        }
        text += sections.KeywordDensity(context, pages, KeywordTitles.Title(), KeywordTitles.Subtitle());
        text += spacing;
        text += sections.DensityCharts(context, pages, ChartTitles.Title(), ChartTitles.Subtitle(), true);
        text += spacing;
        text += sections.WordCloud(context, pages, CloudTitles.Title(), CloudTitles.Subtitle());
        text += spacing;
        text += sections.Spider(context, pages, SpiderTitles.Title(), SpiderTitles.Subtitle());
        text += spacing;
        // Runs after every other section so that it sees all the suggestions they raised. The
        // argument is the user's page's keyword count: 3 keywords give highest index 2 and pass 3,
        // and a page without keywords passes 0.
        text += sections.Suggestions(context, context.Highest_Keyword_Index() + 1);
        text += Add_Table_Footer(context);
        return text;
    }

    // A one-line header, one section and the footer. The page pictures lead
    // the complete report only: a view opens on its own data.
    template <typename BuildSection>
    QString View(const TitlePair &titles, BuildSection buildSection)
    {
        const QString footer = Add_Table_Footer(context);
        QString text = Load_Header_Of_Report(context, pages, titles.Title(), titles.Subtitle(), false);
        text += buildSection();
        text += footer;
        return text;
    }

    void WriteViews()
    {
        // Empty title and subtitle: in a view the header carries the titles, so the section is
        // given none and does not repeat them.
        const QString none;
        Write(REPORT_QUALITY_FILE,
              View(QualityTitles, [&] { return sections.Quality(context, pages, none, none); }));
        // Written only when a technical builder was supplied, which is also when the header links
        // to it through HasTechnicalChecks.
        if (sections.Technical) {
            // The block carries its own title.
            const QString footer = Add_Table_Footer(context);
            Write(REPORT_TECHNICAL_FILE, Load_Header_Of_Report(context, pages, none, none, false)
                                             + sections.Technical(context, pages) + footer);
        }
        Write(REPORT_KEYWORDS_FILE,
              View(KeywordTitles, [&] { return sections.KeywordDensity(context, pages, none, none); }));
        Write(REPORT_CHARTS_FILE,
              View(ChartTitles, [&] { return sections.DensityCharts(context, pages, none, none, false); }));
        Write(REPORT_WORDCLOUD_FILE,
              View(CloudTitles, [&] { return sections.WordCloud(context, pages, none, none); }));
        Write(REPORT_SPIDER_FILE,
              View(SpiderTitles, [&] { return sections.Spider(context, pages, none, none); }));

        // The suggestions view has no thumbnails and no titles.
        const QString footer = Add_Table_Footer(context);
        QString text = Load_Header_Of_Report(context, pages, none, none, false);
        text += sections.Suggestions(context, context.Highest_Keyword_Index() + 1);
        text += footer;
        Write(REPORT_SUGGESTIONS_FILE, text);
    }

    void Write(const char *name, const QString &text)
    {
        // ProcessTags runs once on the whole joined text of a file, before it is written into the
        // working directory.
        WriteReportFile(FilePath(context, name), ProcessTags(context, text));
    }

private:
    // Both references point to objects of Generate_Report that are created before the run and
    // outlive it.
    TReportContext &context;
    const TReportSectionBuilders &sections;
    // The highest page index, 0 to 2.
    const int pages;
};

// Copies the data folder's "Report/" tree into "<working directory>/Report_Files/", then copies
// the user's logo to images/custom_logo plus its extension, the name Report_Logo_Image_Name gives
// the header.
void CopyAssets(const TReportContext &context)
{
    const QString assets = context.Environment.WorkingDirectory + QLatin1Char('/')
                           + QLatin1String(REPORT_FILES_FOLDER) + QLatin1Char('/');
    Copy_Report_Assets(With_Trailing_Slash(context.Environment.ApplicationPath) + QStringLiteral("Report/"),
                       assets);

    const QString &logo = context.Environment.Settings.LogoImg;
    // The same test as Report_Logo_Image_Name uses: without a usable logo file the header names
    // applogo.png and nothing is copied.
    if (logo.isEmpty() || !QFileInfo(logo).isFile())
        return;
    const QString images = assets + QStringLiteral("images");
    const QString target = images + QStringLiteral("/custom_logo") + Logo_Extension(logo);
    // A file or a link already at the target is refused rather than replaced. isSymLink also
    // catches a link whose target is missing, which exists() reports as absent.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw TReportWriteError("The logo copy " + target.toStdString() + " already exists");
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(images) || !QFile::copy(logo, target))
        throw TReportWriteError("Cannot copy the logo " + logo.toStdString() + " to " + target.toStdString());
}

// Technical is optional and left out of this check; every other builder is called unconditionally.
void RequireSections(const TReportSectionBuilders &sections)
{
    if (!sections.Quality || !sections.KeywordDensity || !sections.DensityCharts || !sections.WordCloud
        || !sections.Spider || !sections.Suggestions)
        throw std::invalid_argument("Generate_Report needs every section builder");
}

} // namespace

QString Generate_Report(const clAnalyse_Result &pAnalyse_Result, const TReportEnvironment &environment,
                        const TReportSectionBuilders &sections)
{
    RequireSections(sections);
    // Page 0 is the user's page, which the header, the keyword colours and the suggestion count
    // all read.
    if (pAnalyse_Result.Page.empty())
        throw std::invalid_argument("Generate_Report needs a result with at least one page");
    // Without a working directory the files would land in the file system's root.
    if (environment.WorkingDirectory.isEmpty() || !QFileInfo(environment.WorkingDirectory).isDir())
        throw TReportWriteError("The report's working directory does not exist: "
                                + environment.WorkingDirectory.toStdString());
    TReportContext context(pAnalyse_Result, environment);
    ReportRun run(context, sections);

    // The complete report is written first, since its thumbnails raise the introductory suggestion
    // the suggestions view also shows.
    run.Write(REPORT_FULL_FILE, run.FullReport());
    run.WriteViews();
    CopyAssets(context);

    const QString path = FilePath(context, REPORT_FULL_FILE);
    context.ClearSuggestions();
    return path;
}
