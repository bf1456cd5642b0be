#pragma once
// What a run's background lookups are asked to do: which of them run, where
// the searches go and how they are paced, and the popularity service. Plain
// values, so that a request carries them without the workers
// (engine/pipeline/background_lookups.h).
#include <QString>

#include "engine/popularity/popularity_settings.h"
#include "engine/search/search_settings.h"

struct TBackgroundLookupOptions {
    bool Search = true;      // the three search position workers
    bool Rank = true;        // the popularity worker
    TSearchSettings SearchSettings;
    TPopularitySettings Popularity;
    QString CataloguePath;   // the engine catalogue; empty: the program's own
};
