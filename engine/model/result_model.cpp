/*
 * Builds and tears down the result tree. Constructors create the first owned child, and every
 * keyword gets a measurement for each place that has one. Add_ methods append further children.
 * Clean_Mem releases the tree bottom-up. Member pointers from Places and Engine_Families let Value
 * and Pos reach fields by tag or by engine.
 */
#include "engine/model/result_model.h"

#include "engine/model/engine_families.h"
#include "engine/model/places.h"

namespace {

// Releases owned children from the last to the first, each cleaned first.
template <typename Child>
void cleanAndRelease(std::vector<std::unique_ptr<Child>> &children)
{
    // Popping from the back lets each child be cleaned before its unique_ptr destroys it. A null
    // slot is simply popped, and an empty vector does nothing, so a second call is harmless.
    while (!children.empty()) {
        if (children.back())
            children.back()->Clean_Mem();
        children.pop_back();
    }
}

} // namespace

clKeyword::clKeyword()
{
    for (const TPlace &place : Places)
        if (place.Measurement)
            this->*place.Measurement = std::make_unique<clValue>();
}

clValue *clKeyword::Value(TTagType tag) const
{
    // Any tag of 13 or more returns null rather than indexing past Places.
    if (tag >= TTagTypeCount || !Places[tag].Measurement)
        return nullptr;
    return (this->*Places[tag].Measurement).get();
}

TSearchResultArray &clKeyword::Pos(TSearchEngine engine)
{
    // There is no range check here: engine must be one of the three enum values.
    return this->*Engine_Families[engine].Positions;
}

const TSearchResultArray &clKeyword::Pos(TSearchEngine engine) const
{
    return this->*Engine_Families[engine].Positions;
}

void clKeyword::Clean_Mem()
{
    for (const TPlace &place : Places)
        if (place.Measurement)
            (this->*place.Measurement).reset();
}

clPage::clPage()
{
    Keywords.push_back(std::make_unique<clKeyword>());
}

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
    // Page 0, the user's page, exists from construction, so only competitors need Add_Page.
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
