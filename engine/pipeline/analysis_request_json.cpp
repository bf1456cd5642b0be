/*
 * Turns an analysis request into one compact JSON object and back, using the same keys on both
 * sides. Writing puts every field of the request in, grouped under page, competitors, keywords,
 * engines, options, lookups and branding. Reading fills a default-constructed request through
 * TFieldReader. The reader writes into the caller's error string and keeps only the first problem.
 * Fields that are left out keep their defaults, and the caller's request is replaced only when no
 * field failed.
 */
#include "engine/pipeline/analysis_request_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>

#include "engine/model/engine_families.h"

namespace {

// Reads the JSON fields into typed values; the first field of the wrong type
// is remembered and ends the reading.
class TFieldReader {
public:
    // Holds a reference to the caller's string, so every failure is written there directly; the
    // reader must not outlive that string.
    explicit TFieldReader(QString &error) : FError(error) {}

    // A non-empty error string is the only failure state, which is why Request_From_Json clears
    // the string before reading.
    bool Failed() const { return !FError.isEmpty(); }
    void Text(const QJsonObject &object, const QString &key, QString &value)
    {
        // A missing key leaves value as it was, so omitted fields keep the default request's
        // values. A present key of another type records a failure and also leaves value unchanged.
        const QJsonValue field = object.value(key);
        if (field.isUndefined())
            return;
        if (!field.isString())
            return fail(key, "text");
        value = field.toString();
    }
    void Integer(const QJsonObject &object, const QString &key, int &value, int lowest, int highest)
    {
        const QJsonValue field = object.value(key);
        if (field.isUndefined())
            return;
        // A non-number reads as -1 here, but the isDouble test rejects it anyway. A fraction fails
        // the round trip through qint64: 1500.5 becomes 1500, which differs, so the field fails.
        // 1500 passes if it lies within lowest..highest.
        const double number = field.toDouble(-1.0);
        if (!field.isDouble() || number != double(qint64(number)) || number < lowest || number > highest)
            return fail(key, "a whole number in range");
        value = int(number);
    }
    void Flag(const QJsonObject &object, const QString &key, bool &value)
    {
        const QJsonValue field = object.value(key);
        if (field.isUndefined())
            return;
        if (!field.isBool())
            return fail(key, "true or false");
        value = field.toBool();
    }
    QJsonObject Object(const QJsonObject &object, const QString &key)
    {
        // A missing or wrong-typed field yields an empty object from toObject, so the reads that
        // follow find every key undefined and leave defaults. Only the wrong type records a
        // failure.
        const QJsonValue field = object.value(key);
        if (!field.isUndefined() && !field.isObject())
            fail(key, "an object");
        return field.toObject();
    }
    QJsonArray Array(const QJsonObject &object, const QString &key)
    {
        // As with Object: a missing or wrong-typed field gives an empty list, which the callers'
        // loops simply skip.
        const QJsonValue field = object.value(key);
        if (!field.isUndefined() && !field.isArray())
            fail(key, "a list");
        return field.toArray();
    }
    void Fail(const QString &why)
    {
        // Only the first message is kept, so the error names the earliest problem in reading
        // order.
        if (FError.isEmpty())
            FError = why;
    }

private:
    void fail(const QString &key, const char *what)
    {
        // Builds messages such as "pageLimitMs" is not a whole number in range.
        Fail(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(what)));
    }
    QString &FError;
};

} // namespace

QByteArray Request_To_Json(const TAnalysisRequest &request)
{
    QJsonObject root;
    root.insert(u"page"_qs, request.Page);
    root.insert(u"competitors"_qs, QJsonArray::fromStringList(request.Competitors));
    QJsonArray keywords;
    for (const TKeywordBox &box : request.Keywords)
        keywords.append(QJsonObject{{u"text"_qs, box.Text}, {u"color"_qs, box.Color}});
    root.insert(u"keywords"_qs, keywords);
    QJsonObject engines;
    // Engines are keyed by each family's name rather than by position; the reader maps them back
    // through the same Engine_Families table.
    for (const TEngineFamily &family : Engine_Families)
        engines.insert(QString::fromUtf16(family.Name), request.Engines[family.Engine]);
    root.insert(u"engines"_qs, engines);

    const TAnalyseOptions &options = request.Options;
    root.insert(u"options"_qs, QJsonObject{
                                  {u"documentReadyTimeoutMs"_qs, options.DocumentReadyTimeoutMs},
                                  {u"pageLimitMs"_qs, options.PageLimitMs},
                                  {u"validationLimitMs"_qs, options.ValidationLimitMs},
                                  {u"validate"_qs, options.Validate},
                                  {u"validator"_qs, options.Validation.strValidation_Server},
                                  {u"projectFile"_qs, options.ProjectFile},
                                  {u"workingDirectory"_qs, options.WorkingDirectory},
                                  {u"waitForWorkingDirectory"_qs, options.WaitForWorkingDirectory},
                              });

    const TBackgroundLookupOptions &lookups = request.Lookups;
    QJsonArray certificates;
    // Certificates travel as PEM text, which is ASCII, so Latin1 loses nothing.
    for (const QSslCertificate &certificate : lookups.SearchSettings.Http.ExtraCaCertificates)
        certificates.append(QString::fromLatin1(certificate.toPem()));
    root.insert(u"lookups"_qs, QJsonObject{
                                  {u"search"_qs, lookups.Search},
                                  {u"rank"_qs, lookups.Rank},
                                  {u"googleMainDomain"_qs, lookups.SearchSettings.GoogleMainDomain},
                                  {u"googleHost"_qs, lookups.SearchSettings.GoogleEncryptedHost},
                                  {u"bingHost"_qs, lookups.SearchSettings.BingHost},
                                  {u"searchPauseMs"_qs, lookups.SearchSettings.PauseMs},
                                  {u"diagnosticFolder"_qs, lookups.SearchSettings.DebugFolder},
                                  {u"caCertificates"_qs, certificates},
                                  {u"popularityHost"_qs, lookups.Popularity.Host},
                                  {u"popularityWord"_qs, lookups.Popularity.SharedWord},
                                  {u"catalogue"_qs, lookups.CataloguePath},
                              });
    root.insert(u"branding"_qs, QJsonObject{
                                   {u"logo"_qs, request.Branding.LogoImg},
                                   {u"brandName"_qs, request.Branding.BrandName},
                                   {u"brandUrl"_qs, request.Branding.BrandUrl},
                               });
    // Compact output has no indentation or line breaks.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool Request_From_Json(const QByteArray &json, TAnalysisRequest &request, QString &error)
{
    // Cleared first because TFieldReader treats any non-empty text in this string as a failure.
    error.clear();
    // Checked before parsing: 4 << 20 is 4194304 bytes, and a larger document is refused without
    // being parsed.
    if (json.size() > kMaxRequestBytes) {
        error = QStringLiteral("the request is larger than %1 bytes").arg(kMaxRequestBytes);
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        // A parse error takes precedence. Valid JSON whose top level is an array or a scalar gets
        // the second message.
        error = parse.error != QJsonParseError::NoError ? QStringLiteral("not JSON: %1").arg(parse.errorString())
                                                        : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    // Filled separately and moved into request only at the end. A failing document therefore
    // leaves the caller's request untouched.
    TAnalysisRequest read;
    TFieldReader field(error);

    field.Text(root, u"page"_qs, read.Page);
    const QJsonArray competitors = field.Array(root, u"competitors"_qs);
    // The count is checked, but reading goes on; the stored error is what makes the call fail.
    if (competitors.size() > kMaxCompetitors)
        field.Fail(QStringLiteral("at most %1 competitors").arg(kMaxCompetitors));
    for (const QJsonValue &competitor : competitors) {
        if (!competitor.isString())
            field.Fail(u"\"competitors\" holds something that is not text"_qs);
        read.Competitors.append(competitor.toString());
    }
    const QJsonArray keywords = field.Array(root, u"keywords"_qs);
    // The number of boxes is bounded by the default request's Keywords size, which keeps the
    // read.Keywords[i] index below inside it. With 5 boxes, a list of 6 fails here, and the loop
    // then never runs.
    if (keywords.size() > qsizetype(read.Keywords.size()))
        field.Fail(QStringLiteral("at most %1 keyword boxes").arg(read.Keywords.size()));
    // Unlike the other loops, this one stops at the first failure, so an oversized list is never
    // indexed.
    for (qsizetype i = 0; i < keywords.size() && !field.Failed(); ++i) {
        if (!keywords[i].isObject()) {
            field.Fail(u"\"keywords\" holds something that is not an object"_qs);
            break;
        }
        field.Text(keywords[i].toObject(), u"text"_qs, read.Keywords[size_t(i)].Text);
        field.Text(keywords[i].toObject(), u"color"_qs, read.Keywords[size_t(i)].Color);
    }
    const QJsonObject engines = field.Object(root, u"engines"_qs);
    // An engine family missing from the object keeps its default text.
    for (const TEngineFamily &family : Engine_Families)
        field.Text(engines, QString::fromUtf16(family.Name), read.Engines[family.Engine]);

    const QJsonObject options = field.Object(root, u"options"_qs);
    TAnalyseOptions &o = read.Options;
    // One day in milliseconds: 24 × 60 × 60 × 1000.
    constexpr int kDay = 86400000;
    // The ready time-out must be at least 1 ms, while the page, validation and search-pause limits
    // accept 0.
    field.Integer(options, u"documentReadyTimeoutMs"_qs, o.DocumentReadyTimeoutMs, 1, kDay);
    field.Integer(options, u"pageLimitMs"_qs, o.PageLimitMs, 0, kDay);
    field.Integer(options, u"validationLimitMs"_qs, o.ValidationLimitMs, 0, kDay);
    field.Flag(options, u"validate"_qs, o.Validate);
    field.Text(options, u"validator"_qs, o.Validation.strValidation_Server);
    field.Text(options, u"projectFile"_qs, o.ProjectFile);
    field.Text(options, u"workingDirectory"_qs, o.WorkingDirectory);
    field.Flag(options, u"waitForWorkingDirectory"_qs, o.WaitForWorkingDirectory);

    const QJsonObject lookups = field.Object(root, u"lookups"_qs);
    TBackgroundLookupOptions &l = read.Lookups;
    field.Flag(lookups, u"search"_qs, l.Search);
    field.Flag(lookups, u"rank"_qs, l.Rank);
    field.Text(lookups, u"googleMainDomain"_qs, l.SearchSettings.GoogleMainDomain);
    field.Text(lookups, u"googleHost"_qs, l.SearchSettings.GoogleEncryptedHost);
    field.Text(lookups, u"bingHost"_qs, l.SearchSettings.BingHost);
    field.Integer(lookups, u"searchPauseMs"_qs, l.SearchSettings.PauseMs, 0, kDay);
    field.Text(lookups, u"diagnosticFolder"_qs, l.SearchSettings.DebugFolder);
    // Each entry must parse to at least one certificate. A non-string reads as empty text, yields
    // none and so fails. One PEM string may hold several certificates, and all of them are added.
    for (const QJsonValue &pem : field.Array(lookups, u"caCertificates"_qs)) {
        const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem.toString().toLatin1(), QSsl::Pem);
        if (!pem.isString() || certificates.isEmpty())
            field.Fail(u"\"caCertificates\" holds something that is not a PEM certificate"_qs);
        l.SearchSettings.Http.ExtraCaCertificates += certificates;
    }
    field.Text(lookups, u"popularityHost"_qs, l.Popularity.Host);
    field.Text(lookups, u"popularityWord"_qs, l.Popularity.SharedWord);
    field.Text(lookups, u"catalogue"_qs, l.CataloguePath);

    const QJsonObject branding = field.Object(root, u"branding"_qs);
    field.Text(branding, u"logo"_qs, read.Branding.LogoImg);
    field.Text(branding, u"brandName"_qs, read.Branding.BrandName);
    field.Text(branding, u"brandUrl"_qs, read.Branding.BrandUrl);

    // Every field is read even after a failure; the first recorded error decides the result.
    if (field.Failed())
        return false;
    request = std::move(read);
    return true;
}
