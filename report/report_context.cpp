/*
 * Holds the state of one report and the helpers its sections share. TReportEnvironment::Current
 * takes paths, settings, decimal separator and year in one go. TReportContext pairs them with an
 * analyse result, gives range-checked page and keyword access, keeps template texts read once per
 * path, and carries the suggestion registers that AddGeneralSuggestion and AddKeywordSuggestion
 * fill. The free functions build links, suggestion bulbs, rounded numbers, escaped HTML and
 * template output.
 */
#include "report/report_context.h"

#include "app/app_paths.h"
#include "app/working_directory.h"
#include "report/report_texts.h"
#include "report/simple_template_engine.h"
#include "report/template_file.h"
#include "web/url_functions.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---- Environment and context ----

TReportEnvironment TReportEnvironment::Current()
{
    // Each value is read at this call, so a report built from it keeps them even if settings or
    // the locale change meanwhile.
    TReportEnvironment environment;
    environment.ApplicationPath = Get_Application_Path();
    environment.WorkingDirectory = Get_Working_Directory();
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
    // One less than the number of pages, so the first page is not counted: three pages give 2, and
    // no pages give -1.
    return int(GAnalyse_Result.Page.size()) - 1;
}

int TReportContext::Highest_Keyword_Index() const
{
    // Taken from the first page only; -1 with no pages, so a loop up to this index runs zero
    // times.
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
    // Sized once, lazily, to one list per keyword of the first page; a non-empty register is not
    // resized, and with no keywords it stays empty.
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
    // A path is read from disk on its first use and served from TemplateTexts afterwards, so a
    // file changed during the report is not reread.
    auto found = TemplateTexts.constFind(path);
    if (found == TemplateTexts.constEnd())
        found = TemplateTexts.insert(path, ReadTemplateFile(path));
    return *found;
}

// ---- Places ----

const clValue *Pointer_To_Current_Tag(const TReportContext &context, int Index_of_Tag,
                                      int Index_of_Keyword, int Index_of_Page)
{
    const clKeyword *keyword = context.KeywordAt(Index_of_Page, Index_of_Keyword);
    // Null when the page or keyword index is out of range; otherwise Report_Place turns the tag
    // index into the place whose value is returned.
    return keyword ? keyword->Value(Report_Place(Index_of_Tag)) : nullptr;
}

QString Tag_List(int Index_of_Tag)
{
    return QString::fromLatin1(Place(Report_Place(Index_of_Tag)).Title);
}

QString Tag_List2(int Index_of_Tag)
{
    return QString::fromLatin1(Place(Report_Place(Index_of_Tag)).SentenceName);
}

// ---- Page addresses ----

QString Link_snippet(const QString &address, const QString &text)
{
    // Address and text go in as given, so any escaping is the caller's; the link opens in a new
    // window or tab.
    return QStringLiteral("<a href=\"") + address + QStringLiteral("\" target=\"_blank\">") + text
           + QStringLiteral("</a>");
}

QString Web_site_address(const TReportContext &context, int Index_Of_Page)
{
    const clPage *page = context.PageAt(Index_Of_Page);
    if (!page)
        return QString();
    const QString &url = page->wsURL;
    if (url.startsWith(QLatin1String("file:///")) || url.contains(QLatin1String("http://"))
        || url.contains(QLatin1String("https://")))
        return url;
    return QStringLiteral("http://") + url;
}

QString Set_Pages_URL(const TReportContext &context, int Page)
{
    const clPage *page = context.PageAt(Page);
    if (!page)
        return QString();
    const QString &url = page->wsURL;
    const QString lower = url.toLower();
    if (lower.contains(QLatin1String("http://")) || lower.contains(QLatin1String("https://")))
        return Link_snippet(url, ExtractDomainName(url));
    if (lower.contains(QLatin1String("file:///")))
        return Link_snippet(url, url.mid(8));
    return Link_snippet(QStringLiteral("http://") + url, ExtractDomainName(url));
}

QString Set_Domain_name_or_URL(const TReportContext &context, int Index_of_Tag, int Index_of_Page,
                               bool FullHtml)
{
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page)
        return QString();
    const QString &url = page->wsURL;
    const TTagType tag = Report_Place(Index_of_Tag);
    if (tag == tttDomain) {
        const QString domain = ExtractDomainName(url);
        if (domain.isEmpty() || !FullHtml)
            return domain;
        return Link_snippet(QStringLiteral("http://") + domain, domain);
    }
    if (tag == tttURL) {
        if (url.contains(QLatin1String("file:///")))
            return QString();
        QString rest = url;
        if (rest.contains(QLatin1String("http://")))
            rest.remove(0, 7);
        if (rest.contains(QLatin1String("https://")))
            rest.remove(0, 8);
        const QString path = ExtractLinkOnly(rest, false);
        if (!FullHtml)
            return path;
        return Link_snippet(QStringLiteral("http://") + rest, path);
    }
    return QString();
}

// ---- Snippets ----

QString Positive_or_negative_image(int Positive)
{
    // Only exactly 1 counts as positive; 0, -1 or any other value shows the negative image.
    if (Positive == 1)
        return QStringLiteral("<img src=\"Report_Files/images/pos.png\" width=\"16\" height=\"16\" "
                              "alt=\"Positive\" class=\"yesno\" />  ");
    return QStringLiteral("<img src=\"Report_Files/images/neg.png\" width=\"16\" height=\"16\" "
                          "alt=\"Negative\" class=\"yesno\" />  ");
}

QString Link_with_popup_message(const QString &Link_Text, const QString &Message_Text)
{
    return QStringLiteral("<a class=\"infotip\" href=\"#\" title=\"") + Message_Text
           + QStringLiteral("\">") + Link_Text + QStringLiteral("</a>");
}

QString Suggestion_in_popup_message(const QString &Message_Text, const QString &ID)
{
    //% "more"
    const QString more = ReportText("strMore", "more");
    //% "suggestion"
    const QString suggestion = ReportText("strSuggestionText", "suggestion");
    QString out;
    out.reserve(260 + Message_Text.size());
    out += QStringLiteral("<img src=\"Report_Files/images/bulb.png\" width=\"16\" height=\"16\" "
                          "alt=\"\" class=\"bulb\" /> <a class=\"infotip\" href=\"#\" title=\"");
    out += Message_Text;
    // The nested link uses single quotes so it does not close the double-quoted title; it points
    // to the anchor #ID and passes that address to ShowSFI.
    out += QStringLiteral(" <a class='");
    out += more;
    out += QStringLiteral("' href='#");
    out += ID;
    out += QStringLiteral("' onclick='ShowSFI(this.href)' >");
    out += more;
    out += QStringLiteral("...</a>\"><span>");
    out += suggestion;
    out += QStringLiteral("</span></a>");
    return out;
}

// ---- The suggestion register ----

namespace {

bool HasKey(const TSuggestionList &list, const QString &key)
{
    for (const TGeneralSuggestion &entry : list) {
        if (entry.SugType == key)
            return true;
    }
    return false;
}

} // namespace

void AddGeneralSuggestion(TReportContext &context, QString &SuggestionBulb, const QString &SugType,
                          const QString &Suggestion, const QString &SuggestionTip)
{
    // A later suggestion of an already registered type is dropped, keeping the first text, but the
    // bulb is still written on every call and links to the General anchor.
    if (!HasKey(context.GSuggestions_General, SugType))
        context.GSuggestions_General.append({SugType, Suggestion});
    SuggestionBulb = Suggestion_in_popup_message(SuggestionTip, QStringLiteral("General"));
}

void AddKeywordSuggestion(TReportContext &context, QString &SuggestionBulb, int Index_of_Keyword,
                          const QString &Keyword_Tag_ID, const QString &SuggestionTip,
                          const QString &Suggestion, const QString &SugType, const QString &SugTag)
{
    context.EnsureKeywordSuggestionLists();
    // A keyword index outside the register adds nothing; the bulb is still written.
    if (Index_of_Keyword >= 0 && Index_of_Keyword < context.GSuggestions_Keyword.size()) {
        TSuggestionList &list = context.GSuggestions_Keyword[Index_of_Keyword];
        // Type and tag together form the key, so type a with tag b is kept under ab.
        const QString key = SugType + SugTag;
        if (!HasKey(list, key))
            list.append({key, Suggestion});
    }
    SuggestionBulb = Suggestion_in_popup_message(SuggestionTip, Keyword_Tag_ID);
}

// ---- Numbers ----

namespace {

// Decimal digits of |value| rounded half away from zero to `decimals`
// places and to at most `precision` significant digits, working on the
// value's 15-digit decimal form so that 2.25 rounds up as it reads. The
// last `decimals` digits of the result are the fraction.
QString RoundedFixed(double magnitude, int decimals, int precision)
{
    char buffer[64];
    // %.14e gives 15 significant digits: 2.25 prints as 2.25000000000000e+00, so the mantissa is
    // 225000000000000 and the exponent 0.
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude); // d.dddddddddddddde±x
    QString mantissa;
    int exponent = 0;
    {
        const QString text = QString::fromLatin1(buffer);
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        mantissa = text.left(e);
        mantissa.remove(QLatin1Char('.'));
        exponent = text.mid(e + 1).toInt();
    }
    // Digits as an integer string scaled so the last kept digit is at 10^-decimals.
    // Value = 0.mantissa * 10^(exponent + 1).
    const int integerDigits = exponent + 1;
    // wanted runs from the first integer digit to the last decimal and keep caps it at precision:
    // for 2.25 with one decimal both are 2; for 1234.56 wanted is 5 and keep 4.
    const int wanted = integerDigits + decimals;
    const int keep = std::min(wanted, precision); // digits of the mantissa that survive
    QString digits;
    bool roundUp = false;
    // With keep 0 the first mantissa digit is the first dropped one, so 0.05 rounds up to 0.1 and
    // 0.04 down to 0.0; a negative keep means the value is too small to reach the last place and
    // rounds to 0.
    if (keep <= 0) {
        digits = QStringLiteral("0");
        roundUp = keep == 0 && mantissa.at(0) >= QLatin1Char('5');
    } else {
        digits = mantissa.left(keep);
        while (digits.size() < keep)
            digits += QLatin1Char('0');
        roundUp = keep < mantissa.size() && mantissa.at(keep) >= QLatin1Char('5');
    }
    // Carry from the right: 9.96 keeps 99, sees 6, turns 99 into 00 and prepends 1, giving 100,
    // that is 10.0.
    if (roundUp) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    // Zeros stand in for the digits precision cut off, so the last digit stays at the 10^-decimals
    // place: 1234.56 gives 1235, then 12350, that is 1235.0.
    for (int i = keep; i < wanted; ++i)
        digits += QLatin1Char('0');
    // At least one digit stays before the fraction: 0.05 gives 1, padded to 01, that is 0.1.
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    return digits; // the last `decimals` digits are the fraction
}

} // namespace

QString Remove_Zero(double Value, QChar DecimalSeparator)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const bool negative = Value < 0;
    const double magnitude = std::fabs(Value);
    QString digits = RoundedFixed(magnitude, 1, 4);
    QString text;
    // Five or more integer digits switch to %.3E: 12345.6 gives 123500 here, then 1.235E+04,
    // written as 1.235E+4 with the exponent's leading zeros dropped and the separator replaced.
    if (digits.size() - 1 > 4) {
        // More than four digits before the separator: exponent form with four
        // significant digits ("1.235E+4").
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3E", magnitude);
        QString exponentForm = QString::fromLatin1(buffer);
        const qsizetype e = exponentForm.indexOf(QLatin1Char('E'));
        const int exponent = exponentForm.mid(e + 1).toInt();
        text = exponentForm.left(e).replace(QLatin1Char('.'), DecimalSeparator) + QLatin1Char('E')
               + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) + QString::number(std::abs(exponent));
        return negative ? QLatin1Char('-') + text : text;
    }
    // The separator goes before the last digit and a trailing zero leaves with it: 23 gives 2.3,
    // and 100 gives 10.0 and then 10.
    text = digits.left(digits.size() - 1) + DecimalSeparator + digits.right(1);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(2);
    // A value that rounds to zero gets no minus sign, so -0.04 gives 0.
    if (negative && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString Remove_Zero(const TReportContext &context, double Value)
{
    return Remove_Zero(Value, context.Environment.DecimalSeparator);
}

QChar User_Decimal_Separator()
{
    // Only the first character of the system locale's decimal point is kept, with a point when the
    // locale gives none.
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// ---- Text ----

QString Html_Escape_Text(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The ampersand, angle brackets and both quote characters become entities, so the result
        // fits in text and in a quoted attribute.
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString ProcessTags(const TReportContext &context, const QString &Text)
{
    //% "/guide/SeoGuide.html"
    const QString guide = Without_Trailing_Slash(context.Environment.ApplicationPath)
                          + ReportText("SeoGuidePath", "/guide/SeoGuide.html");
    QString out = Text;
    // Each %%seoguide%% marker, matched case-sensitively, becomes the guide path under the
    // application folder, from the translatable SeoGuidePath text.
    out.replace(QLatin1String("%%seoguide%%"), guide, Qt::CaseSensitive);
    return out;
}

// ---- Templates ----

QString Report_Template_Path(const TReportContext &context, const QString &TemplateFileName)
{
    return With_Trailing_Slash(context.Environment.ApplicationPath) + QStringLiteral("Templates/")
           + TemplateFileName;
}

QString Run_Report_Template(const TReportContext &context, TSimpleTemplateEngine &engine,
                            const QString &TemplateFileName)
{
    // The text comes from the context's cache, so the file is read once per context; all variables
    // must be set on the engine before this call.
    engine.SetTemplate(context.TemplateText(Report_Template_Path(context, TemplateFileName)));
    return engine.Execute();
}

void Set_Title_Variables(TSimpleTemplateEngine &engine, const QString &Title, const QString &Subtitle)
{
    engine.SetVariable(QStringLiteral("title"), Title);
    engine.SetVariable(QStringLiteral("subtitle"), Subtitle);
}
