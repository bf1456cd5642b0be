#pragma once
// The three engine families in one table, indexed by TSearchEngine: each
// family's section name in the engine catalogue and in project files, its
// main domain (what a new project selects), its name in the JSON output and
// on the command line, and the keyword's position array it fills.
#include "engine/model/result_model.h"
#include "engine/model/search_engine_enum.h"

#include <QStringList>

#include <array>

struct TEngineFamily {
    TSearchEngine Engine;
    const char *IniName;       // "Google", "Yahoo", "Bing"
    const char *DefaultDomain; // the family's main domain
    const char16_t *Name;      // "google", "yahoo", "bing"
    TSearchResultArray clKeyword::*Positions;
};

// Indexed by TSearchEngine.
inline constexpr std::array<TEngineFamily, TSearchEngineCount> Engine_Families{{
    {seGoogle, "Google", "google.com", u"google", &clKeyword::Google_Pos},
    {seYahoo, "Yahoo", "search.yahoo.com", u"yahoo", &clKeyword::Yahoo_Pos},
    {seBing, "Bing", "bing.com", u"bing", &clKeyword::Bing_Pos},
}};

static_assert(Engine_Families[seGoogle].Engine == seGoogle && Engine_Families[seYahoo].Engine == seYahoo
                  && Engine_Families[seBing].Engine == seBing,
              "Engine_Families must be indexed by TSearchEngine");

// The order in which the catalogue, the settings dialog, project files and
// the report list the families.
inline constexpr std::array<TSearchEngine, TSearchEngineCount> Engine_Display_Order{seGoogle, seBing, seYahoo};

constexpr const TEngineFamily &Engine_Family(TSearchEngine engine)
{
    return Engine_Families[engine];
}

// A list of engine domains per family (a project's selection, say), indexed
// by TSearchEngine.
using TEngineSelections = std::array<QStringList, TSearchEngineCount>;
