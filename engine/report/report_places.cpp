// The report's places: the measurement behind a report tag index and its row names.
#include "engine/report/report_context.h"
#include "engine/report/report_places.h"

const clValue *Pointer_To_Current_Tag(const TReportContext &context, int Index_of_Tag,
                                      int Index_of_Keyword, int Index_of_Page)
{
    const clKeyword *keyword = context.KeywordAt(Index_of_Page, Index_of_Keyword);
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
