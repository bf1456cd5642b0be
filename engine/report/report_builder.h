#pragma once
// Generate_Report turns one finished analysis into the report files of the
// working directory: "Full Report.html", the six view files and
// "Report_Files" (the report's assets and the user's logo).
#include "engine/report/report_context.h"
#include "engine/report/report_sections.h"

#include <QString>

#include <stdexcept>
#include <string>

// Raised when a report file or the logo copy cannot be written. Files written
// before the failure stay on disk; the report is not complete.
class TReportWriteError : public std::runtime_error
{
public:
    explicit TReportWriteError(const std::string &message) : std::runtime_error(message) {}
};

// Output file names in the working directory.
inline constexpr char REPORT_FULL_FILE[] = "Full Report.html";
inline constexpr char REPORT_QUALITY_FILE[] = "Quality And Performance.html";
inline constexpr char REPORT_KEYWORDS_FILE[] = "Keyword Density.html";
inline constexpr char REPORT_CHARTS_FILE[] = "Keyword Density Charts.html";
inline constexpr char REPORT_WORDCLOUD_FILE[] = "Word_Cloud_View.html";
inline constexpr char REPORT_SPIDER_FILE[] = "Search_Spider_View.html";
inline constexpr char REPORT_SUGGESTIONS_FILE[] = "Suggestion for improvement.html";
// The technical checks' own view, written when the report has that block.
inline constexpr char REPORT_TECHNICAL_FILE[] = "Technical Checks.html";
inline constexpr char REPORT_FILES_FOLDER[] = "Report_Files";

// The pictures of page `page` (0, 1, 2) inside REPORT_FILES_FOLDER: the small
// thumbnail "Page_T<n>.JPG" (147 x 109) that stored reports name, and the
// sharp picture "Page_<n>.JPG" the report shows.
QString Page_Thumbnail_Name(int page);
QString Page_Picture_Name(int page);
// The sharp picture's size: twice the widest the report shows it (360 x 270
// CSS pixels), within the browser's 1024 x 768 capture.
inline constexpr int PAGE_PICTURE_WIDTH = 720;
inline constexpr int PAGE_PICTURE_HEIGHT = 540;

// Writes every report file for `pAnalyse_Result` with the given environment
// and section builders; returns the full path of "Full Report.html".
// Throws TemplateFileError for a missing template and TReportWriteError for
// a file that cannot be written.
QString Generate_Report(const clAnalyse_Result &pAnalyse_Result, const TReportEnvironment &environment,
                        const TReportSectionBuilders &sections);

// ---- The frame's fragments ----

// "Report Header.txt"; `Large` only for the complete report.
QString Load_Header_Of_Report(TReportContext &context, int Number_of_Pages, const QString &Title,
                              const QString &subtitle, bool Large);
// "Report thumbnails.txt"; also raises the introductory general suggestion.
QString Add_Pages_Thumbnails(TReportContext &context, int Number_of_Pages);
// "Report table footer.txt" with the "created with" or copyright line.
QString Add_Table_Footer(TReportContext &context);
// "Report spacing.txt".
QString Add_Spacing(TReportContext &context);

// The footer's line: "Report created with" the product, or, with a brand
// name set, the brand's copyright line for the run's year.
QString Report_Created_With_Text(const TReportContext &context);
// The header's `logo_img`: "custom_logo" plus the logo's extension when the
// settings name an existing logo file, else "applogo.png".
QString Report_Logo_Image_Name(const TReportEnvironment &environment);
// The logo file's extension including its dot ("" when it has none).
QString Logo_Extension(const QString &logoPath);

// The product's own web site, the default brand address.
QString Product_Web_Site();
