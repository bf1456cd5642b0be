#pragma once
// Starting the search position workers of a measurement or an analysis: one
// per engine family, each on that family's engine domains with their
// catalogue parameters.
#include <QStringList>

#include <array>
#include <functional>

#include "engine/model/engine_families.h"
#include "engine/search/search_settings.h"

class QObject;
class TSearchPosDetectionThread;

// Creates and starts the workers over `urls` and `keywords`, reading two
// result pages a search, in family order. `finished(worker)` runs on
// `receiver`'s thread once that worker has ended (its Positions are then
// complete); the owner releases the worker after that. The workers are
// children of `parent` (none: the caller owns them). Returned indexed by
// TSearchEngine.
std::array<TSearchPosDetectionThread *, TSearchEngineCount>
Start_Search_Workers(const QStringList &urls, const QStringList &keywords, const TEngineSelections &engines,
                     const TSearchSettings &settings, const QString &cataloguePath, QObject *receiver,
                     const std::function<void(TSearchPosDetectionThread *)> &finished, QObject *parent = nullptr);
