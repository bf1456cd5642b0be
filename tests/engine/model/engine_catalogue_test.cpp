#include <gtest/gtest.h>

#include "engine/model/engine_catalogue.h"

namespace {

const QString kShipped = QStringLiteral(PW_SOURCE_DIR "/share/data/sengines.ini");

} // namespace

TEST(EngineCatalogue, ParametersFollowTheSelection)
{
    QStringList params{u"stale"_qs};
    ReadSearchParams(params, u"Bing"_qs, {u"bing.de"_qs, u"BING.COM"_qs, u"unknown.example"_qs, u"bing.de"_qs}, kShipped);
    EXPECT_EQ(params, (QStringList{u"de-DE"_qs, u"en-US"_qs, QString(), u"de-DE"_qs}));

    ReadSearchParams(params, u"Google"_qs, {u"google.de"_qs}, kShipped);
    EXPECT_EQ(params, QStringList{QString()});
    ReadSearchParams(params, u"Bing"_qs, {}, kShipped);
    EXPECT_TRUE(params.isEmpty());
    ReadSearchParams(params, u"Bing"_qs, {u"bing.de"_qs}, u"/nonexistent/sengines.ini"_qs);
    EXPECT_EQ(params, QStringList{QString()});
}

TEST(EngineCatalogue, ShippedCatalogueListsEveryFamilyWithItsDefaultFirst)
{
    const auto families = ReadEngineCatalogue(kShipped);
    const QString defaults[] = {DEFAULT_GOOGLE_ENGINE, DEFAULT_BING_ENGINE, DEFAULT_YAHOO_ENGINE};
    for (size_t i = 0; i < families.size(); ++i) {
        EXPECT_EQ(families[i].Section, ENGINE_INI_NAMES[i]);
        ASSERT_GT(families[i].Domains.size(), 10) << families[i].Section.toStdString();
        EXPECT_EQ(families[i].Domains.first(), defaults[i]);
        QStringList unique = families[i].Domains;
        EXPECT_EQ(unique.removeDuplicates(), 0);
    }
    QStringList markets;
    ReadSearchParams(markets, u"Bing"_qs, families[1].Domains, kShipped);
    for (const QString &market : markets)
        EXPECT_TRUE(QStringView(market).contains(u'-')) << market.toStdString();

    for (const auto &family : ReadEngineCatalogue(u"/nonexistent/sengines.ini"_qs))
        EXPECT_TRUE(family.Domains.isEmpty());
}
