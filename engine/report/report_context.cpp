// The environment of one report run and the context the sections share.
#include "engine/report/report_context.h"
#include "engine/report/report_numbers.h"

#include "base/files/app_paths.h"
#include "base/template/template_file.h"

#include <QDate>

// Reads the running program's data folder, general settings, interface decimal mark and the
// current year.
TReportEnvironment TReportEnvironment::Current(const QString &workingDirectory)
{
    TReportEnvironment environment;
    environment.ApplicationPath = Get_Application_Path();
    environment.WorkingDirectory = workingDirectory;
    environment.Settings = GeneralSettings();
    environment.DecimalSeparator = User_Decimal_Separator();
    environment.Year = QDate::currentDate().year();
    return environment;
}

TReportContext::TReportContext(const clAnalyse_Result &result, TReportEnvironment environment)
    : GAnalyse_Result(result), Environment(std::move(environment))
{
    if (Environment.Year == 0)
        Environment.Year = QDate::currentDate().year();
}

int TReportContext::Number_of_Pages() const
{
    // Page 0 is the user's page and the rest are competitors: 3 pages give 2 and one page gives 0.
    return int(GAnalyse_Result.Page.size()) - 1;
}

int TReportContext::Highest_Keyword_Index() const
{
    const clPage *page = PageAt(0);
    return page ? int(page->Keywords.size()) - 1 : -1;
}

const clPage *TReportContext::PageAt(int index) const
{
    if (index < 0 || index >= int(GAnalyse_Result.Page.size()))
        return nullptr;
    return GAnalyse_Result.Page[std::size_t(index)].get();
}

const clKeyword *TReportContext::KeywordAt(int page, int keyword) const
{
    const clPage *p = PageAt(page);
    if (!p || keyword < 0 || keyword >= int(p->Keywords.size()))
        return nullptr;
    return p->Keywords[std::size_t(keyword)].get();
}

void TReportContext::EnsureKeywordSuggestionLists()
{
    // Sized only while empty, so later calls keep the lists already filled; with no keywords the
    // size stays 0.
    if (GSuggestions_Keyword.isEmpty())
        GSuggestions_Keyword.resize(Highest_Keyword_Index() + 1);
}

void TReportContext::ClearSuggestions()
{
    for (TSuggestionList &list : GSuggestions_Keyword)
        list.clear();
    GSuggestions_Keyword.clear();
    GSuggestions_General.clear();
}

const QString &TReportContext::TemplateText(const QString &path) const
{
    // A path is read from disk once per context. ReadTemplateFile runs before insert, so a failed
    // read throws without caching anything.
    auto found = TemplateTexts.constFind(path);
    if (found == TemplateTexts.constEnd())
        found = TemplateTexts.insert(path, ReadTemplateFile(path));
    return *found;
}
