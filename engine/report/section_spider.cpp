#include "engine/report/section_spider.h"

#include "engine/report/report_sections.h"
#include "engine/report/report_text_table.h"
#include "engine/report/section_texts.h"
#include "base/template/simple_template_engine.h"
#include "engine/report/word_cloud.h"
#include "engine/report/report_templates.h"
#include "engine/report/report_text.h"

#include <algorithm>

QString Keyword_Opening_Span(int Index_of_Keyword)
{
    return QStringLiteral("<span class=\"hilite") + QString::number(Index_of_Keyword) + QStringLiteral("\">");
}

bool IsInTag(int Pos, const QString &Tag_Text)
{
    for (qsizetype i = std::min<qsizetype>(Pos, Tag_Text.size()) - 1; i >= 0; --i) {
        if (Tag_Text[i] == u'<')
            return true;
        if (Tag_Text[i] == u'>')
            return false;
    }
    return false;
}

namespace {

// True when `index` (0-based) lies after the "&" of a character reference
// and before its ";". Every "&" in escaped text or in a cloud begins one,
// and none is longer than six characters ("&quot;").
bool IsInCharacterReference(const QString &text, qsizetype index)
{
    for (qsizetype i = index - 1; i >= 0 && i >= index - 5; --i) {
        if (text[i] == u';')
            return false;
        if (text[i] == u'&')
            return true;
    }
    return false;
}

// One keyword's pass over the text, building the result in one sweep rather
// than inserting into the text (a long body with many occurrences stays
// linear). Whether a position is inside a tag is followed while sweeping.
QString Mark_One_Keyword(const QString &text, const QString &keyword, const QString &openingSpan)
{
    if (keyword.isEmpty())
        return text;
    static const QString closingSpan = QStringLiteral("</span>");
    QString out;
    qsizetype copied = 0;   // text before this is in `out`
    qsizetype searchAt = 0; // where the next search starts
    qsizetype scanned = 0;  // tag state is known up to here
    bool insideTag = false;
    for (;;) {
        const qsizetype found = text.indexOf(keyword, searchAt, Qt::CaseSensitive);
        if (found < 0)
            break;
        // The occurrence's first character counts, as when looking back from it.
        for (; scanned <= found; ++scanned) {
            if (text[scanned] == u'<')
                insideTag = true;
            else if (text[scanned] == u'>')
                insideTag = false;
        }
        if (insideTag || IsInCharacterReference(text, found)) {
            searchAt = found + keyword.size();
            continue;
        }
        if (out.isEmpty())
            out.reserve(text.size() + 64);
        out += QStringView(text).mid(copied, found - copied);
        out += openingSpan;
        out += keyword;
        out += closingSpan;
        copied = found + keyword.size();
        // The character right after the closing span is not searched.
        searchAt = copied + 1;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

QStringList Keywords_Of_Page(const TReportContext &context, int Index_of_Page)
{
    QStringList keywords;
    if (const clPage *page = context.PageAt(Index_of_Page))
        for (const auto &keyword : page->Keywords)
            keywords << (keyword ? keyword->wsKeyword : QString());
    return keywords;
}

} // namespace

QString Mark_Keywords(const QString &html, const QStringList &keywords)
{
    QString text = html;
    for (int k = 0; k < keywords.size(); ++k)
        text = Mark_One_Keyword(text, keywords[k], Keyword_Opening_Span(k));
    return text;
}

// `marked` (an escaped, lower-cased text with keyword spans) with the letters
// of `written` (the same text escaped as the page writes it). Escaped texts
// hold no raw "<", so every "<" of `marked` opens an inserted tag.
QString With_Written_Letters(const QString &marked, const QString &written)
{
    QString out;
    out.reserve(marked.size());
    qsizetype j = 0;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == u'<') {
            const qsizetype end = marked.indexOf(u'>', i);
            out += QStringView(marked).mid(i, end - i + 1);
            i = end;
        } else {
            out += written[j++];
        }
    }
    return out;
}

QString Set_Text(const TReportContext &context, int Index_of_Page, TSpiderViewTag tag)
{
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page)
        return QString();
    const QString *text = nullptr;
    switch (tag) {
    case svtTitle: text = &page->wsTitle; break;
    case svtMetaDescription: text = &page->wsMeta_Description; break;
    case svtMetaKeywords: text = &page->wsMeta_Keywords; break;
    case svtBody: text = &page->wsBody; break;
    }
    QStringList keywords = Keywords_Of_Page(context, Index_of_Page);
    for (QString &keyword : keywords)
        keyword = Html_Escape_Text(keyword);
    const QString marked = Mark_Keywords(Html_Escape_Text(*text), keywords);
    // The title as written, marked where its lower-cased form has the keyword.
    if (tag == svtTitle && !page->wsTitle_Written.isEmpty() && page->wsTitle_Written.size() == text->size()) {
        const QString written = Html_Escape_Text(page->wsTitle_Written);
        if (written.size() == Html_Escape_Text(*text).size())
            return With_Written_Letters(marked, written);
    }
    return marked;
}

QString Word_Cloud_Text(const TReportContext &context, int Index_of_Page)
{
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page)
        return QString();
    // Cloud words are letters, digits and apostrophes, written as they are;
    // a keyword is looked for in the same form.
    QStringList keywords = Keywords_Of_Page(context, Index_of_Page);
    for (QString &keyword : keywords)
        keyword = Html_Escape_Text(keyword).replace(QLatin1String("&#39;"), QLatin1String("'"));
    return Mark_Keywords(GenerateTagCloud(page->wsBody), keywords);
}

QString Add_Search_Spider_View(TReportContext &Context, int Nummbers_of_Pages, const QString &Title,
                               const QString &Subtitle)
{
    TSimpleTemplateEngine engine;
    auto set = [&engine](const QString &name, const QString &value) { engine.SetVariable(name, value); };
    set(QStringLiteral("strTitle"), ReportText(TReportText::strTitle));
    set(QStringLiteral("strMetaDescriptionTitle"), ReportText(TReportText::strMetaDescriptionTitle));
    set(QStringLiteral("strMetaKeywords"), ReportText(TReportText::strMetaKeywords));
    set(QStringLiteral("strBody"), Label_Body());
    set(QStringLiteral("strBackToTop"), Label_Back_To_Top());
    set(QStringLiteral("strYourWebPage"), ReportText(TReportText::strYourWebPage));
    set(QStringLiteral("strCompetitor"), ReportText(TReportText::strCompetitor));
    // A text the page lacks says so rather than leaving an empty box.
    const QString none = QStringLiteral("<span class=\"muted\">%1</span>").arg(ReportText(TReportText::strNoText));
    auto shown = [&](int page, TSpiderViewTag tag) {
        const QString text = Set_Text(Context, page, tag);
        return text.trimmed().isEmpty() && Context.PageAt(page) ? none : text;
    };
    for (int page = 0; page <= std::min(Nummbers_of_Pages, 2); ++page) {
        set(QStringLiteral("title") + QString::number(page + 1), shown(page, svtTitle));
        set(QStringLiteral("meta_description") + QString::number(page + 1), shown(page, svtMetaDescription));
        set(QStringLiteral("meta_keywords") + QString::number(page + 1), shown(page, svtMetaKeywords));
        set(QStringLiteral("body") + QString::number(page + 1), shown(page, svtBody));
        if (page > 0)
            set(QStringLiteral("has_competitor") + QString::number(page), QStringLiteral("y"));
    }
    Set_Title_Variables(engine, Title, Subtitle);
    return Run_Report_Template(Context, engine, QStringLiteral("Report spider.txt"));
}

QString Add_Word_Cloud_View(TReportContext &Context, int Nummbers_of_Pages, const QString &Title,
                            const QString &Subtitle)
{
    TSimpleTemplateEngine engine;
    auto set = [&engine](const QString &name, const QString &value) { engine.SetVariable(name, value); };
    set(QStringLiteral("strBody"), Label_Body());
    set(QStringLiteral("strBackToTop"), Label_Back_To_Top());
    set(QStringLiteral("strYourWebPage"), ReportText(TReportText::strYourWebPage));
    set(QStringLiteral("strCompetitor"), ReportText(TReportText::strCompetitor));
    for (int page = 0; page <= std::min(Nummbers_of_Pages, 2); ++page) {
        set(QStringLiteral("body") + QString::number(page + 1), Word_Cloud_Text(Context, page));
        if (page > 0)
            set(QStringLiteral("has_competitor") + QString::number(page), QStringLiteral("y"));
    }
    Set_Title_Variables(engine, Title, Subtitle);
    return Run_Report_Template(Context, engine, QStringLiteral("Report wordcloud.txt"));
}
