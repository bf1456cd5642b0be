#pragma once
// Places on a page in the report's own numbering (0 to 10): their measurements and names.
#include "engine/report/report_context.h"

#include <QString>

inline constexpr int REPORT_TAG_COUNT = REPORT_PLACE_COUNT;

// The measurement of keyword `Index_of_Keyword` on page `Index_of_Page` in
// place `Index_of_Tag`; null for an index outside 0..10 or a missing page or
// keyword.
const clValue *Pointer_To_Current_Tag(const TReportContext &context, int Index_of_Tag,
                                      int Index_of_Keyword, int Index_of_Page);
// Row titles of the report's tables ("Domain name", ..., "Body top"), in the
// interface language; empty outside 0..10.
QString Tag_List(int Index_of_Tag);
// Names of the places inside suggestion sentences ("domain name", ...,
// "body top"); empty outside 0..10.
QString Tag_List2(int Index_of_Tag);
