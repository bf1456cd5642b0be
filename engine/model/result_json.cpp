/*
 * Builds the JSON of a whole analysis result, with one object per page in result order. Each page
 * carries its texts, its validation, its link counts and its keywords, plus its audits and
 * readability. Each keyword gets one measurement object per place that has a JSON name in Places,
 * and one position array per family in Engine_Families. The helpers in the anonymous namespace
 * each turn one part of the model into JSON. ResultToJson ties them together and adds the working
 * directory and the browser name at the top level.
 */
#include "engine/model/result_json.h"

#include "engine/model/engine_families.h"
#include "engine/model/places.h"
#include "base/url/url_functions.h"

#include <QJsonArray>

namespace {

QJsonObject valueJson(const clValue *value)
{
    // A measurement already released by Clean_Mem comes out as an empty object, so the place's key
    // is still present.
    if (!value)
        return {};
    // The quint32 counts are widened to qint64, so every count keeps its exact value in the JSON.
    return {{u"wordCount"_qs, qint64(value->Word_Count())},
            {u"keywordCount"_qs, qint64(value->Keyword_count())},
            {u"weight"_qs, value->Keyword_frequency()},
            {u"prominence"_qs, value->Keyword_Prominence()}};
}

QJsonArray positionsJson(const TSearchResultArray &positions)
{
    QJsonArray array;
    // Page, pos and pageSize are written raw and the overall position is not. A reader must
    // compute (page - 1) * pageSize + pos itself; for example, page 2, size 10 and pos 3 give 13.
    for (const TSearchResult &r : positions)
        array.append(QJsonObject{{u"engine"_qs, r.Engine}, {u"found"_qs, r.Found}, {u"error"_qs, r.Error},
                             {u"page"_qs, r.Page}, {u"pos"_qs, r.Pos}, {u"pageSize"_qs, r.PageSize}});
    return array;
}

QJsonObject keywordJson(const clKeyword &keyword)
{
    QJsonObject placesJson;
    // Rows with no JSON name (tttNone) are skipped. QJsonObject keeps its keys sorted, so the
    // places come out alphabetically, not in table order.
    for (const TPlace &place : Places)
        if (place.JsonName)
            placesJson.insert(QString::fromUtf16(place.JsonName), valueJson(keyword.Value(place.Tag)));
    QJsonObject positions;
    // Each family is keyed by its lower-case name; here too the keys end up sorted rather than in
    // TSearchEngine order.
    for (const TEngineFamily &family : Engine_Families)
        positions.insert(QString::fromUtf16(family.Name), positionsJson(keyword.Pos(family.Engine)));
    return {{u"keyword"_qs, keyword.Keyword()},
            {u"color"_qs, keyword.Color()},
            {u"places"_qs, placesJson},
            {u"positions"_qs, positions}};
}

QJsonObject auditsJson(const TPageAudits &audits)
{
    QJsonObject json;
    // Every check is written, not-applicable ones included, keyed by its stable id name.
    for (const TAuditIdName &row : Audit_Id_Names) {
        const TAuditResult &audit = audits[row.Id];
        json.insert(QString::fromLatin1(row.Name),
                    QJsonObject{{u"verdict"_qs, QString::fromLatin1(Audit_Verdict_Name(audit.Verdict))},
                                {u"details"_qs, QJsonArray::fromStringList(audit.Details)}});
    }
    return json;
}

QJsonObject readabilityJson(const TReadability &readability)
{
    // A missing reading-ease score is written as JSON null, not 0.
    return {{u"verdict"_qs, QString::fromLatin1(Audit_Verdict_Name(readability.Verdict))},
            {u"fleschReadingEase"_qs,
             readability.FleschReadingEase ? QJsonValue(*readability.FleschReadingEase) : QJsonValue()},
            {u"averageSentenceWords"_qs, readability.AverageSentenceWords},
            {u"longSentenceShare"_qs, readability.LongSentenceShare},
            {u"longParagraphShare"_qs, readability.LongParagraphShare},
            {u"longestStretchWithoutHeading"_qs, readability.LongestStretchWithoutHeading}};
}

} // namespace

QJsonObject ResultToJson(const clAnalyse_Result &result, const QString &workingDirectory)
{
    QJsonArray pages;
    // Pages keep result order, with index 0 the user's page. A page writes its HTTP status as null
    // when it is 0, and its download time both as report text and as raw milliseconds.
    for (const auto &page : result.Page) {
        QJsonArray keywords;
        for (const auto &keyword : page->Keywords)
            keywords.append(keywordJson(*keyword));
        // A result file is shared like a report: no user name or password in it.
        QJsonObject pageJson{{u"url"_qs, AddressWithoutCredentials(page->URL())},
                             {u"downloadTime"_qs, Download_Time_Text(page->Download_ms())},
                             {u"downloadMs"_qs, page->Download_ms()},
                             {u"loadError"_qs, page->Load_Error()},
                             {u"httpStatus"_qs, page->Http_Status() > 0 ? QJsonValue(page->Http_Status()) : QJsonValue()},
                             {u"validationStatus"_qs, Validation_Status_Text(page->Validation_Result())},
                             {u"validation"_qs, QJsonObject{{u"kind"_qs, Validation_Kind_Name(page->Validation_Result().Kind)},
                                                           {u"errorCount"_qs, page->Validation_Result().ErrorCount},
                                                           {u"cause"_qs, page->Validation_Result().Cause}}},
                             {u"validationUrl"_qs, page->Validation_URL()},
                             {u"title"_qs, page->Title()},
                             {u"metaDescription"_qs, page->Meta_Description()},
                             {u"metaKeywords"_qs, page->Meta_Keywords()},
                             {u"body"_qs, page->Body()},
                             {u"inboundLinks"_qs, page->InboundLinks()},
                             {u"outboundLinks"_qs, page->OutboundLinks()},
                             {u"alexaRank"_qs, page->AlexaRank()},
                             {u"keywords"_qs, keywords}};
        // A page that was never audited has no audits and no readability keys at all, so a reader
        // must take their absence as "not measured".
        if (page->Audits.Measured) {
            pageJson.insert(u"audits"_qs, auditsJson(page->Audits));
            pageJson.insert(u"readability"_qs, readabilityJson(page->Audits.Readability));
        }
        pages.append(pageJson);
    }
    // The top level holds only the pages, the working directory passed in and the browser name.
    return {{u"pages"_qs, pages}, {u"workingDirectory"_qs, workingDirectory}, {u"browser"_qs, result.Browser}};
}
