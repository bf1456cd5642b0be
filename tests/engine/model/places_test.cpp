// The place and engine family tables against the result model they index.
#include <gtest/gtest.h>

#include "engine/model/engine_families.h"
#include "engine/model/places.h"
#include "engine/model/result_json.h"

#include <QJsonArray>
#include <QSet>

TEST(PlaceTable, EveryPlaceHasOneRowAndItsOwnMeasurement)
{
    clKeyword keyword;
    QSet<const clValue *> seen;
    for (int t = 0; t < TTagTypeCount; ++t) {
        const TTagType tag = TTagType(t);
        EXPECT_EQ(Place(tag).Tag, tag);
        const clValue *value = keyword.Value(tag);
        if (tag == tttNone) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr) << t;
        EXPECT_EQ(value, (keyword.*Place(tag).Measurement).get()) << t;
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 12);
    EXPECT_EQ(keyword.Value(TTagType(TTagTypeCount)), nullptr);
}

TEST(PlaceTable, NumberingsRoundTrip)
{
    // JSON names: one per measured place, each read back to its place.
    QSet<QString> names;
    for (const TPlace &place : Places) {
        if (!place.JsonName)
            continue;
        names.insert(QString::fromUtf16(place.JsonName));
        EXPECT_EQ(Place_From_Json_Name(QString::fromUtf16(place.JsonName)), place.Tag);
    }
    EXPECT_EQ(names.size(), 12);
    for (const QString &unknown : {u""_qs, u"Body"_qs, u"img_alt"_qs})
        EXPECT_EQ(Place_From_Json_Name(unknown), tttNone) << unknown.toStdString();

    // The report's numbering: 0 to 10, the image alt texts inside links never shown.
    for (int index = 0; index < REPORT_PLACE_COUNT; ++index)
        EXPECT_EQ(Report_Index(Report_Place(index)), index);
    for (int outside : {-1, REPORT_PLACE_COUNT, 255})
        EXPECT_EQ(Report_Place(outside), tttNone);
    EXPECT_EQ(Report_Index(tttImgAltInA), -1);
    EXPECT_EQ(Report_Index(tttNone), -1);

    const struct {
        int index;
        TTagType tag;
        const char *title, *sentence;
    } shown[] = {
        {0, tttDomain, "Domain name", "domain name"}, {2, tttTitle, "TITLE", "TITLE"},
        {7, tttBold, "BOLD &amp; STRONG", "BOLD &amp; STRONG"}, {8, tttBody, "BODY", "BODY"},
        {10, tttBodyTop, "Body top", "body top"},
    };
    for (const auto &c : shown) {
        EXPECT_EQ(Report_Place(c.index), c.tag);
        EXPECT_STREQ(Place(c.tag).Title, c.title);
        EXPECT_STREQ(Place(c.tag).SentenceName, c.sentence);
    }

    const std::array<TTagType, DENSITY_ROW_COUNT> rows{tttTitle, tttMetaDescription, tttH1,     tttH2H6, tttBodyTop,
                                                       tttBody,  tttBold,            tttImgAlt, tttURL};
    EXPECT_EQ(Density_Places, rows);
}

TEST(PlaceTable, JsonCarriesEveryPlaceAndFamilyUnderItsName)
{
    clAnalyse_Result result;
    clKeyword &keyword = *result.Page[0]->Keywords[0];
    for (const TPlace &place : Places)
        if (place.Measurement)
            keyword.Value(place.Tag)->setWord_Count(quint32(place.Tag));
    keyword.Pos(seYahoo) = {TSearchResult{u"search.yahoo.com"_qs, true, false, 1, 7, 10}};
    result.Page[0]->wsURL = u"http://user:secret@shop.example/a"_qs;

    const QJsonObject page = ResultToJson(result, u"/w"_qs).value(u"pages"_qs).toArray()[0].toObject();
    EXPECT_EQ(page.value(u"url"_qs).toString(), u"http://shop.example/a"_qs); // no password in a result file
    const QJsonObject json = page.value(u"keywords"_qs).toArray()[0].toObject();
    // The names scripts read: each must carry its own place's measurement.
    const std::pair<const char *, TTagType> names[] = {
        {"domain", tttDomain}, {"url", tttURL}, {"title", tttTitle}, {"metaDescription", tttMetaDescription},
        {"metaKeywords", tttMetaKeywords}, {"h1", tttH1}, {"h2h6", tttH2H6}, {"bold", tttBold}, {"body", tttBody},
        {"imgAlt", tttImgAlt}, {"imgAltInA", tttImgAltInA}, {"bodyTop", tttBodyTop}};
    const QJsonObject places = json.value(u"places"_qs).toObject();
    EXPECT_EQ(places.size(), 12);
    for (const auto &[name, tag] : names) {
        EXPECT_EQ(places.value(QLatin1String(name)).toObject().value(u"wordCount"_qs).toInt(-1), int(tag)) << name;
        EXPECT_EQ(Place_From_Json_Name(QString::fromLatin1(name)), tag) << name;
    }
    const QJsonObject positions = json.value(u"positions"_qs).toObject();
    EXPECT_EQ(positions.keys(), (QStringList{u"bing"_qs, u"google"_qs, u"yahoo"_qs}));
    EXPECT_EQ(positions.value(u"yahoo"_qs).toArray()[0].toObject().value(u"pos"_qs).toInt(), 7);
    EXPECT_TRUE(positions.value(u"google"_qs).toArray().isEmpty());
}

TEST(EngineFamilyTable, PositionsAreTheNamedArrays)
{
    clKeyword keyword;
    EXPECT_EQ(&keyword.Pos(seGoogle), &keyword.Google_Pos);
    EXPECT_EQ(&keyword.Pos(seYahoo), &keyword.Yahoo_Pos);
    EXPECT_EQ(&keyword.Pos(seBing), &keyword.Bing_Pos);

    const struct {
        TSearchEngine engine;
        const char *ini, *domain;
    } families[] = {{seGoogle, "Google", "google.com"}, {seYahoo, "Yahoo", "search.yahoo.com"},
                    {seBing, "Bing", "bing.com"}};
    for (const auto &f : families) {
        EXPECT_EQ(Engine_Family(f.engine).Engine, f.engine);
        EXPECT_STREQ(Engine_Family(f.engine).IniName, f.ini);
        EXPECT_STREQ(Engine_Family(f.engine).DefaultDomain, f.domain);
    }
    // The catalogue's order differs from the enumeration's.
    EXPECT_EQ(Engine_Display_Order, (std::array<TSearchEngine, 3>{seGoogle, seBing, seYahoo}));
}
