#pragma once
// The engine families and what the detection reads from their result pages.
#include <QString>

#include "engine/model/search_engine_enum.h"

// The expressions one family's result pages are read with.
struct TSearchFamilyRules {
    QString ResultExpression;    // selects the organic result links
    QString NextPageExpression;  // selects the link to the next result page
    QString LinkFilter;          // pattern whose group 1 is the real link; empty: none
};

TSearchFamilyRules SearchFamilyRules(TSearchEngine engine);

// "google", "yahoo", "bing"
QString SearchEngineName(TSearchEngine engine);
// Parses one of the names above (any letter case); false when unknown.
bool SearchEngineFromName(const QString &name, TSearchEngine &engine);
