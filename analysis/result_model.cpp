/*
 * Builds and tears down the ownership tree of an analysis: a result owns pages, each page owns
 * keywords, and each keyword owns twelve values, one per tag, all held by unique_ptr. Constructors
 * seed one child at each level, and Add_Page and Add_Keyword append more and hand back borrowed
 * pointers. Clean_Mem cleans each child of a level and then empties that level.
 */
#include "analysis/result_model.h"

namespace {

// Releases owned children from the last to the first, each cleaned first.
template <typename Child>
void cleanAndRelease(std::vector<std::unique_ptr<Child>> &children)
{
    while (!children.empty()) {
        if (children.back())
            children.back()->Clean_Mem();
        children.pop_back();
    }
}

} // namespace

clKeyword::clKeyword()
    : Domain_name(std::make_unique<clValue>())
    , URL(std::make_unique<clValue>())
    , Title(std::make_unique<clValue>())
    , Meta_Description(std::make_unique<clValue>())
    , Meta_Keywords(std::make_unique<clValue>())
    , H1(std::make_unique<clValue>())
    , H2_H6(std::make_unique<clValue>())
    , Bolt_Strong(std::make_unique<clValue>())
    , Body(std::make_unique<clValue>())
    , Img_Alt(std::make_unique<clValue>())
    , Img_in_Tag_a(std::make_unique<clValue>())
    , Keyword_Uses_In_Heigth(std::make_unique<clValue>())
{
}

// Returns nullptr for tttNone or any value outside the listed cases, and for every tag once
// Clean_Mem has reset the values.
clValue *clKeyword::Value(TTagType tag) const
{
    switch (tag) {
    case tttNone: return nullptr;
    case tttDomain: return Domain_name.get();
    case tttURL: return URL.get();
    case tttTitle: return Title.get();
    case tttMetaDescription: return Meta_Description.get();
    case tttMetaKeywords: return Meta_Keywords.get();
    case tttH1: return H1.get();
    case tttH2H6: return H2_H6.get();
    case tttBold: return Bolt_Strong.get();
    case tttBody: return Body.get();
    case tttImgAlt: return Img_Alt.get();
    case tttImgAltInA: return Img_in_Tag_a.get();
    case tttBodyTop: return Keyword_Uses_In_Heigth.get();
    }
    return nullptr;
}

void clKeyword::Clean_Mem()
{
    for (std::unique_ptr<clValue> *value :
         {&Domain_name, &URL, &Title, &Meta_Description, &Meta_Keywords, &H1, &H2_H6,
          &Bolt_Strong, &Body, &Img_Alt, &Img_in_Tag_a, &Keyword_Uses_In_Heigth})
        value->reset();
}

clPage::clPage()
{
    Keywords.push_back(std::make_unique<clKeyword>());
}

// The returned pointer stays valid when the vector grows, since only the owning unique_ptr moves.
// It dies with Clean_Mem or with the page.
clKeyword *clPage::Add_Keyword()
{
    Keywords.push_back(std::make_unique<clKeyword>());
    return Keywords.back().get();
}

void clPage::Clean_Mem()
{
    cleanAndRelease(Keywords);
}

clAnalyse_Result::clAnalyse_Result()
{
    Page.push_back(std::make_unique<clPage>());
}

clPage *clAnalyse_Result::Add_Page()
{
    Page.push_back(std::make_unique<clPage>());
    return Page.back().get();
}

void clAnalyse_Result::Clean_Mem()
{
    cleanAndRelease(Page);
}
