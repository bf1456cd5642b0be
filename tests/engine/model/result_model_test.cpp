#include <gtest/gtest.h>

#include "engine/model/result_model.h"

TEST(ResultModel, FreshObjectsAreAlreadyShapedForOnePageAndOneKeyword)
{
    clAnalyse_Result result;
    ASSERT_EQ(result.Page.size(), 1u);
    ASSERT_EQ(result.Page[0]->Keywords.size(), 1u);
    const clKeyword &keyword = *result.Page[0]->Keywords[0];
    for (int t = tttDomain; t <= tttBodyTop; ++t) {
        const clValue *value = keyword.Value(TTagType(t));
        ASSERT_NE(value, nullptr) << t;
        EXPECT_EQ(value->Tag(), tttNone);
        EXPECT_EQ(value->Word_Count(), 0u);
        EXPECT_EQ(value->Keyword_frequency(), 0.0);
    }
    EXPECT_EQ(keyword.Value(tttNone), nullptr);
    EXPECT_TRUE(keyword.Google_Pos.isEmpty());
}

TEST(ResultModel, ShapingAndTwoStepRelease)
{
    clAnalyse_Result result;
    for (int p = 1; p < 3; ++p)
        result.Add_Page();
    for (auto &page : result.Page)
        for (int k = 1; k < 4; ++k)
            page->Add_Keyword()->setKeyword(QStringLiteral("k%1").arg(k));
    ASSERT_EQ(result.Page.size(), 3u);
    for (auto &page : result.Page)
        ASSERT_EQ(page->Keywords.size(), 4u);

    clKeyword &keyword = *result.Page[1]->Keywords[2];
    keyword.Clean_Mem();
    for (int t = tttDomain; t <= tttBodyTop; ++t)
        EXPECT_EQ(keyword.Value(TTagType(t)), nullptr);
    keyword.Clean_Mem(); // cleaning twice is harmless

    result.Page[0]->Clean_Mem();
    EXPECT_TRUE(result.Page[0]->Keywords.empty());
    result.Clean_Mem();
    EXPECT_TRUE(result.Page.empty());
    result.Clean_Mem();
}

TEST(ResultModel, OverallPositionSpansResultPages)
{
    TSearchResult found{u"google.com"_qs, true, false, 2, 3, 10};
    EXPECT_EQ(found.OverallPosition(), 13);
}
