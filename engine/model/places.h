#pragma once
// The places on a page where a keyword is measured, in one table: for every
// TTagType its measurement in clKeyword, its name in the JSON output, its
// index in the report's own numbering, its row in the density table and its
// two report titles. Everything that lists or numbers places reads it.
#include "engine/model/result_model.h"

#include <QString>
#include <QStringView>

#include <array>
#include <memory>

struct TPlace {
    TTagType Tag;
    std::unique_ptr<clValue> clKeyword::*Measurement; // null for tttNone
    const char16_t *JsonName; // key under "places" in the JSON output; null: not written
    int ReportIndex;          // the report's numbering (0 to 10); -1: the report never shows it
    int DensityRow;           // row of the density table and charts (0 to 8); -1: no row
    const char *Title;        // row title in the report's tables (Tag_List); fixed text
    const char *SentenceName; // name inside suggestion sentences (Tag_List2); fixed text
};

// Indexed by TTagType.
inline constexpr std::array<TPlace, TTagTypeCount> Places{{
    {tttNone, nullptr, nullptr, -1, -1, "", ""},
    {tttDomain, &clKeyword::Domain_name, u"domain", 0, -1, "Domain name", "domain name"},
    {tttURL, &clKeyword::URL, u"url", 1, 8, "URL", "URL"},
    {tttTitle, &clKeyword::Title, u"title", 2, 0, "TITLE", "TITLE"},
    {tttMetaDescription, &clKeyword::Meta_Description, u"metaDescription", 3, 1, "META description",
     "META description"},
    {tttMetaKeywords, &clKeyword::Meta_Keywords, u"metaKeywords", 4, -1, "META keywords", "META keywords"},
    {tttH1, &clKeyword::H1, u"h1", 5, 2, "H1", "H1"},
    {tttH2H6, &clKeyword::H2_H6, u"h2h6", 6, 3, "H2 - H6", "H2 - H6"},
    {tttBold, &clKeyword::Bolt_Strong, u"bold", 7, 6, "BOLD &amp; STRONG", "BOLD &amp; STRONG"},
    {tttBody, &clKeyword::Body, u"body", 8, 5, "BODY", "BODY"},
    {tttImgAlt, &clKeyword::Img_Alt, u"imgAlt", 9, 7, "IMG ALT", "IMG ALT"},
    {tttImgAltInA, &clKeyword::Img_in_Tag_a, u"imgAltInA", -1, -1, "", ""},
    {tttBodyTop, &clKeyword::Keyword_Uses_In_Heigth, u"bodyTop", 10, 4, "Body top", "body top"},
}};

// Number of places the report shows (its indexes 0 to 10) and of density rows.
inline constexpr int REPORT_PLACE_COUNT = 11;
inline constexpr int DENSITY_ROW_COUNT = 9;

constexpr const TPlace &Place(TTagType tag)
{
    return Places[tag];
}

namespace place_table_detail {

// The places sorted by one of the table's numberings (ReportIndex or
// DensityRow); Count places must carry the numbers 0 to Count-1 exactly once.
template <int Count>
constexpr std::array<TTagType, Count> Ordered_By(int TPlace::*number)
{
    std::array<TTagType, Count> order{};
    std::array<bool, Count> seen{};
    for (const TPlace &place : Places) {
        const int n = place.*number;
        if (n < 0)
            continue;
        if (n >= Count || seen[size_t(n)])
            throw "a place number is out of range or used twice";
        seen[size_t(n)] = true;
        order[size_t(n)] = place.Tag;
    }
    for (bool used : seen)
        if (!used)
            throw "a place number is missing";
    return order;
}

constexpr bool Rows_Match_Tags()
{
    for (size_t i = 0; i < Places.size(); ++i)
        if (Places[i].Tag != TTagType(i))
            return false;
    return true;
}

} // namespace place_table_detail

static_assert(place_table_detail::Rows_Match_Tags(), "Places must be indexed by TTagType");

// The places in the report's numbering: Report_Places[i] has ReportIndex i.
inline constexpr std::array<TTagType, REPORT_PLACE_COUNT> Report_Places =
    place_table_detail::Ordered_By<REPORT_PLACE_COUNT>(&TPlace::ReportIndex);
// The density table's rows in display order.
inline constexpr std::array<TTagType, DENSITY_ROW_COUNT> Density_Places =
    place_table_detail::Ordered_By<DENSITY_ROW_COUNT>(&TPlace::DensityRow);

// The place of a report index; tttNone outside 0..10.
constexpr TTagType Report_Place(int Index_of_Tag)
{
    return Index_of_Tag >= 0 && Index_of_Tag < REPORT_PLACE_COUNT ? Report_Places[size_t(Index_of_Tag)] : tttNone;
}

// The report index of a place; -1 for a place the report never shows.
constexpr int Report_Index(TTagType tag)
{
    return Place(tag).ReportIndex;
}

// The place whose JSON name is `name` (exact letter case); tttNone when none is.
TTagType Place_From_Json_Name(QStringView name);
