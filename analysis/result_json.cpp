/*
 * Turns an analysis result into a JSON object. ResultToJson walks every page, then each page's
 * keywords, then for each keyword its twelve tagged places and its three engines' position lists.
 * It builds the nested objects bottom-up through valueJson, positionsJson and keywordJson. Nothing
 * is modified, so the output mirrors whatever the result holds at call time.
 */
#include "analysis/result_json.h"

#include <QJsonArray>

namespace {

QJsonObject valueJson(const clValue *value)
{
    // A null value becomes an empty object rather than being skipped, so every place key is always
    // present. Value returns null for tttNone and after clKeyword::Clean_Mem.
    if (!value)
        return {};
    // Counts are cast to qint64 so that each one picks QJsonValue's 64-bit integer constructor.
    return {{u"wordCount"_qs, qint64(value->Word_Count())},
            {u"keywordCount"_qs, qint64(value->Keyword_count())},
            {u"weight"_qs, value->Keyword_frequency()},
            {u"prominence"_qs, value->Keyword_Prominence()}};
}

QJsonArray positionsJson(const TSearchResultArray &positions)
{
    QJsonArray array;
    for (const TSearchResult &r : positions)
        array.append(QJsonObject{{u"engine"_qs, r.Engine}, {u"found"_qs, r.Found}, {u"error"_qs, r.Error},
                                 {u"page"_qs, r.Page}, {u"pos"_qs, r.Pos}, {u"pageSize"_qs, r.PageSize}});
    return array;
}

QJsonObject keywordJson(const clKeyword &keyword)
{
    // Maps each JSON key to its tag. QJsonObject keeps its keys sorted, so this order does not
    // carry into the output.
    static const std::pair<const char16_t *, TTagType> places[] = {
        {u"domain", tttDomain}, {u"url", tttURL}, {u"title", tttTitle},
        {u"metaDescription", tttMetaDescription}, {u"metaKeywords", tttMetaKeywords}, {u"h1", tttH1},
        {u"h2h6", tttH2H6}, {u"bold", tttBold}, {u"body", tttBody}, {u"imgAlt", tttImgAlt},
        {u"imgAltInA", tttImgAltInA}, {u"bodyTop", tttBodyTop}};
    QJsonObject placesJson;
    for (const auto &[name, tag] : places)
        placesJson.insert(QString::fromUtf16(name), valueJson(keyword.Value(tag)));
    return {{u"keyword"_qs, keyword.Keyword()},
            {u"color"_qs, keyword.Color()},
            {u"places"_qs, placesJson},
            {u"positions"_qs, QJsonObject{{u"google"_qs, positionsJson(keyword.Google_Pos)},
                                          {u"bing"_qs, positionsJson(keyword.Bing_Pos)},
                                          {u"yahoo"_qs, positionsJson(keyword.Yahoo_Pos)}}}};
}

} // namespace

// Every keyword pointer is dereferenced, so Keywords must hold no null entries. A result after
// Clean_Mem has no pages and yields an empty pages array.
QJsonObject ResultToJson(const clAnalyse_Result &result, const QString &workingDirectory)
{
    QJsonArray pages;
    for (const auto &page : result.Page) {
        QJsonArray keywords;
        for (const auto &keyword : page->Keywords)
            keywords.append(keywordJson(*keyword));
        pages.append(QJsonObject{{u"url"_qs, page->URL()},
                                 {u"downloadTime"_qs, page->Download_time()},
                                 {u"loadError"_qs, page->Load_Error()},
                                 {u"validationStatus"_qs, page->Validation_Status()},
                                 {u"validationUrl"_qs, page->Validation_URL()},
                                 {u"title"_qs, page->Title()},
                                 {u"metaDescription"_qs, page->Meta_Description()},
                                 {u"metaKeywords"_qs, page->Meta_Keywords()},
                                 {u"body"_qs, page->Body()},
                                 {u"inboundLinks"_qs, page->InboundLinks()},
                                 {u"outboundLinks"_qs, page->OutboundLinks()},
                                 {u"alexaRank"_qs, page->AlexaRank()},
                                 {u"keywords"_qs, keywords}});
    }
    return {{u"pages"_qs, pages}, {u"workingDirectory"_qs, workingDirectory}};
}
