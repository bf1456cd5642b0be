/*
 * Gives each search engine family its page-scraping rules and a lowercase name, and finds the
 * family again from a name.
 */
#include "monitoring/search/search_engine.h"

TSearchFamilyRules SearchFamilyRules(TSearchEngine engine)
{
    // Google's rules carry a third pattern, a regular expression that takes the q parameter of a
    // result link. Yahoo and Bing leave it empty.
    switch (engine) {
    case seGoogle:
        return {QStringLiteral("//div[@class=\"g\"]/h3[@class=\"r\"]/a"), QStringLiteral("//td/a[@class=\"fl\"]"),
                QStringLiteral("url\\?q=(.*?)&")};
    case seYahoo:
        return {QStringLiteral("//div[@id=\"web\"]//h3/a"), QStringLiteral("//a[@class=\"next\"]"), QString()};
    case seBing:
        return {QStringLiteral("//h2/a"), QStringLiteral("//li/nav/ul/li/a[@href]"), QString()};
    }
    return {};
}

QString SearchEngineName(TSearchEngine engine)
{
    switch (engine) {
    case seGoogle: return QStringLiteral("google");
    case seYahoo: return QStringLiteral("yahoo");
    case seBing: return QStringLiteral("bing");
    }
    return {};
}

bool SearchEngineFromName(const QString &name, TSearchEngine &engine)
{
    // Names match case-insensitively, so "Bing" finds seBing. When nothing matches, engine is left
    // unchanged.
    for (TSearchEngine candidate : {seGoogle, seYahoo, seBing}) {
        if (name.compare(SearchEngineName(candidate), Qt::CaseInsensitive) == 0) {
            engine = candidate;
            return true;
        }
    }
    return false;
}
