// The report's places: the measurement behind a report tag index and its row names.
#include "report/report_context.h"

#include <array>

namespace {

struct TagNames {
    const char *table;
    const char *sentence;
};

// Rows in tag index order, matching the switch in Pointer_To_Current_Tag; table is the row title,
// kept with its HTML entity for the page, and sentence the name used inside a sentence.
constexpr std::array<TagNames, REPORT_TAG_COUNT> TagNameTable{{
    {"Domain name", "domain name"},
    {"URL", "URL"},
    {"TITLE", "TITLE"},
    {"META description", "META description"},
    {"META keywords", "META keywords"},
    {"H1", "H1"},
    {"H2 - H6", "H2 - H6"},
    {"BOLD &amp; STRONG", "BOLD &amp; STRONG"},
    {"BODY", "BODY"},
    {"IMG ALT", "IMG ALT"},
    {"Body top", "body top"},
}};

// The tag indexes the name table and the switch below cover.
bool IsReportTag(int index)
{
    return index >= 0 && index < REPORT_TAG_COUNT;
}

} // namespace

const clValue *Pointer_To_Current_Tag(const TReportContext &context, int Index_of_Tag,
                                      int Index_of_Keyword, int Index_of_Page)
{
    const clKeyword *keyword = context.KeywordAt(Index_of_Page, Index_of_Keyword);
    // Null for an out-of-range page, keyword or tag index.
    if (!keyword || !IsReportTag(Index_of_Tag))
        return nullptr;
    // Each index picks one measurement of the keyword; 10, the row titled Body top, gives
    // Keyword_Uses_In_Heigth.
    switch (Index_of_Tag) {
    case 0: return keyword->Domain_name.get();
    case 1: return keyword->URL.get();
    case 2: return keyword->Title.get();
    case 3: return keyword->Meta_Description.get();
    case 4: return keyword->Meta_Keywords.get();
    case 5: return keyword->H1.get();
    case 6: return keyword->H2_H6.get();
    case 7: return keyword->Bolt_Strong.get();
    case 8: return keyword->Body.get();
    case 9: return keyword->Img_Alt.get();
    case 10: return keyword->Keyword_Uses_In_Heigth.get();
    }
    return nullptr;
}

QString Tag_List(int Index_of_Tag)
{
    // An index outside the table gives an empty string, here and in Tag_List2.
    return IsReportTag(Index_of_Tag) ? QString::fromLatin1(TagNameTable[std::size_t(Index_of_Tag)].table)
                                     : QString();
}

QString Tag_List2(int Index_of_Tag)
{
    return IsReportTag(Index_of_Tag)
               ? QString::fromLatin1(TagNameTable[std::size_t(Index_of_Tag)].sentence)
               : QString();
}
