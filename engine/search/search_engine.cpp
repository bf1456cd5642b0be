/*
 * Maps each engine family to the expressions its result pages are read with, and converts families
 * to and from their names in the family table.
 */
#include "engine/search/search_engine.h"

#include "engine/model/engine_families.h"

TSearchFamilyRules SearchFamilyRules(TSearchEngine engine)
{
    switch (engine) {
    case seGoogle:
        return {QStringLiteral("//div[@class=\"g\"]/h3[@class=\"r\"]/a"), QStringLiteral("//td/a[@class=\"fl\"]"),
                QStringLiteral("url\\?q=(.*?)&")};
    case seYahoo:
        return {QStringLiteral("//div[@id=\"web\"]//h3/a"), QStringLiteral("//a[@class=\"next\"]"), QString()};
    case seBing:
        return {QStringLiteral("//h2/a"), QStringLiteral("//li/nav/ul/li/a[@href]"), QString()};
    }
    // An engine value outside the three cases gets empty rules.
    return {};
}

QString SearchEngineName(TSearchEngine engine)
{
    // Range check before the family table is indexed.
    if (engine < 0 || engine >= TSearchEngineCount)
        return {};
    return QString::fromUtf16(Engine_Family(engine).Name);
}

bool SearchEngineFromName(const QString &name, TSearchEngine &engine)
{
    // The first family whose name matches wins; `engine` is left unchanged when none does.
    for (const TEngineFamily &family : Engine_Families) {
        if (name.compare(QString::fromUtf16(family.Name), Qt::CaseInsensitive) == 0) {
            engine = family.Engine;
            return true;
        }
    }
    return false;
}
