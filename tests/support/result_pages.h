#pragma once
// Result pages in each family's markup, as the stand-in engines serve them.
#include <QByteArray>
#include <QList>

#include "engine/search/search_engine.h"

// A page whose result links are `links` (Google's wrapped as "/url?q=LINK&sa=U"
// redirect links) with a next-page link to `next` when it is not empty.
QByteArray ResultPage(TSearchEngine engine, const QList<QByteArray> &links, const QByteArray &next);
