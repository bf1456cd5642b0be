#pragma once
// A small analysis result and a report context for the section tests. The
// context reads templates from a temporary data folder, so a test can put a
// probe template there that lists exactly the variables it checks.
#include "engine/model/result_model.h"
#include "engine/report/report_context.h"
#include "engine/report/report_places.h"
#include "engine/report/report_snippets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TSectionFixture
{
public:
    // `pages` pages (1 to 3), each with the same `keywords`.
    explicit TSectionFixture(int pages = 1, const QStringList &keywords = {"seo"})
    {
        for (int p = 1; p < pages; ++p)
            result.Add_Page();
        for (auto &page : result.Page) {
            page->Keywords.clear();
            for (const QString &text : keywords) {
                clKeyword *keyword = page->Add_Keyword();
                keyword->wsKeyword = text;
            }
        }
        result.Page[0]->wsURL = QStringLiteral("http://www.example.com/shop/seo-tools.html");
        for (std::size_t p = 1; p < result.Page.size(); ++p)
            result.Page[p]->wsURL = QStringLiteral("http://rival%1.example.org/").arg(p);
        QDir(dir.path()).mkpath(QStringLiteral("Templates"));
    }

    clPage &Page(int index) { return *result.Page[std::size_t(index)]; }
    clKeyword &Keyword(int page, int keyword) { return *Page(page).Keywords[std::size_t(keyword)]; }
    // The measurement of report tag `tag` (0..10).
    clValue &Value(int page, int keyword, int tag)
    {
        return *const_cast<clValue *>(Pointer_To_Current_Tag(Context(), tag, keyword, page));
    }
    void Measure(int page, int keyword, int tag, quint32 words, quint32 count, double weight = 0,
                 double prominence = 0)
    {
        clValue &v = Value(page, keyword, tag);
        v.cWord_Count = words;
        v.cKeyword_count = count;
        v.rKeyword_frequency = weight;
        v.rKeyword_Prominence = prominence;
    }

    TReportContext &Context()
    {
        if (!context) {
            TReportEnvironment environment;
            environment.ApplicationPath = dir.path() + QLatin1Char('/');
            environment.WorkingDirectory = dir.path();
            environment.DecimalSeparator = QLatin1Char('.');
            environment.Year = 2026;
            context = std::make_unique<TReportContext>(result, environment);
        }
        return *context;
    }

    void WriteTemplate(const QString &name, const QByteArray &text)
    {
        QFile file(dir.path() + QStringLiteral("/Templates/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Keys of the register, general or of one keyword, in order.
    QStringList GeneralKeys()
    {
        QStringList keys;
        for (const TGeneralSuggestion &s : Context().GSuggestions_General)
            keys << s.SugType;
        return keys;
    }
    QStringList KeywordKeys(int keyword)
    {
        QStringList keys;
        if (keyword < Context().GSuggestions_Keyword.size())
            for (const TGeneralSuggestion &s : Context().GSuggestions_Keyword[keyword])
                keys << s.SugType;
        return keys;
    }

    clAnalyse_Result result;
    QTemporaryDir dir;

private:
    std::unique_ptr<TReportContext> context;
};

// A probe template that lists the named variables, one "name=value" a line.
// A name's "|" parts are written through loop variables d0..d10 (a literal
// "|" must be followed by "$" in a variable reference).
inline QByteArray Probe(const QStringList &names)
{
    QByteArray text;
    for (int d = 0; d <= 10; ++d)
        text += "{% for d" + QByteArray::number(d) + " " + QByteArray::number(d) + " to " + QByteArray::number(d)
                + " %}{% endfor %}";
    for (const QString &name : names) {
        QByteArray reference = name.toUtf8();
        reference.replace("|", "|$d");
        text += name.toUtf8() + "={$" + reference + "}\n";
    }
    return text;
}

inline const QString kPositive = Positive_or_negative_image(1);
inline const QString kNegative = Positive_or_negative_image(0);
