// Ready-made HTML pieces: check images, pop-up words and the suggestion bulb.
#include "engine/report/report_context.h"

#include "engine/report/report_text_table.h"
#include "engine/report/report_snippets.h"

// Any value other than 1, not only 0, gives the negative image.
QString Positive_or_negative_image(int Positive)
{
    if (Positive == 1)
        return QStringLiteral("<img src=\"Report_Files/images/pos.png\" width=\"16\" height=\"16\" "
                              "alt=\"Positive\" class=\"yesno\" />  ");
    return QStringLiteral("<img src=\"Report_Files/images/neg.png\" width=\"16\" height=\"16\" "
                          "alt=\"Negative\" class=\"yesno\" />  ");
}

// Neither text is escaped here; both are inserted exactly as given, the message inside a
// double-quoted title attribute.
QString Link_with_popup_message(const QString &Link_Text, const QString &Message_Text)
{
    return QStringLiteral("<a class=\"infotip\" href=\"#\" title=\"") + Message_Text
           + QStringLiteral("\">") + Link_Text + QStringLiteral("</a>");
}

// The "more" link sits inside the double-quoted title, so its attributes use single quotes.
// Clicking it calls ShowSFI with the href that ends in "#" plus ID.
QString Suggestion_in_popup_message(const QString &Message_Text, const QString &ID)
{
    const QString more = ReportText(TReportText::strMore);
    const QString suggestion = ReportText(TReportText::strSuggestionText);
    QString out;
    // Room is reserved for the fixed markup plus the message, so the appends below seldom need to
    // regrow the string.
    out.reserve(260 + Message_Text.size());
    out += QStringLiteral("<img src=\"Report_Files/images/bulb.png\" width=\"16\" height=\"16\" "
                          "alt=\"\" class=\"bulb\" /> <a class=\"infotip\" href=\"#\" title=\"");
    out += Message_Text;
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
