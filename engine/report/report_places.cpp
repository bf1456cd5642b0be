// The report's places: the measurement behind a report tag index and its row names.
#include "engine/report/report_context.h"
#include "engine/report/report_places.h"
#include "engine/report/report_text_table.h"

const clValue *Pointer_To_Current_Tag(const TReportContext &context, int Index_of_Tag,
                                      int Index_of_Keyword, int Index_of_Page)
{
    // Null when the page or the keyword index is out of range.
    const clKeyword *keyword = context.KeywordAt(Index_of_Page, Index_of_Keyword);
    // Report_Place turns the report's tag index into a place, and that place's measurement of the
    // keyword is returned.
    return keyword ? keyword->Value(Report_Place(Index_of_Tag)) : nullptr;
}

namespace {

// The report's name of each place, in the interface language.
QString Place_Name(TTagType place, bool inSentence)
{
    // tttNone and tttImgAltInA have no report name and give an empty string. Only the domain and
    // the top of the body have a separate in-sentence wording.
    switch (place) {
    case tttDomain:
        return ReportText(inSentence ? TReportText::strPlaceDomainInSentence : TReportText::strPlaceDomain);
    case tttURL: return ReportText(TReportText::strPlaceURL);
    case tttTitle: return ReportText(TReportText::strPlaceTitle);
    case tttMetaDescription: return ReportText(TReportText::strPlaceMetaDescription);
    case tttMetaKeywords: return ReportText(TReportText::strPlaceMetaKeywords);
    case tttH1: return ReportText(TReportText::strPlaceH1);
    case tttH2H6: return ReportText(TReportText::strPlaceH2H6);
    case tttBold: return ReportText(TReportText::strPlaceBold);
    case tttBody: return ReportText(TReportText::strPlaceBody);
    case tttImgAlt: return ReportText(TReportText::strPlaceImgAlt);
    case tttBodyTop:
        return ReportText(inSentence ? TReportText::strPlaceBodyTopInSentence : TReportText::strPlaceBodyTop);
    case tttNone:
    case tttImgAltInA:
        break;
    }
    return QString();
}

} // namespace

QString Tag_List(int Index_of_Tag)
{
    // The row name of a report tag index; Tag_List2 below gives the in-sentence form, which
    // differs only for the domain and the top of the body.
    return Place_Name(Report_Place(Index_of_Tag), false);
}

QString Tag_List2(int Index_of_Tag)
{
    return Place_Name(Report_Place(Index_of_Tag), true);
}
