// structured-data: every application/ld+json block is JSON; the details name
// the types described.
#include "engine/audits/page_audits_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Nesting depth past which collectTypes stops descending; together with the cap of 50 types, this
// bounds the work done on deep or huge blocks.
constexpr int kDeepest = 8;

// Gathers distinct @type names from an object, from each item of an array, and recursively from
// its @graph. @type may be one string or an array of strings. It stops descending once more than
// 50 types are known.
void collectTypes(const QJsonValue &value, QStringList &types, int depth)
{
    if (depth > kDeepest || types.size() > 50)
        return;
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectTypes(item, types, depth + 1);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QJsonValue type = object.value(u"@type");
    if (type.isString() && !types.contains(type.toString()))
        types << type.toString();
    for (const QJsonValue &item : type.toArray())
        if (item.isString() && !types.contains(item.toString()))
            types << item.toString();
    collectTypes(object.value(u"@graph"), types, depth + 1);
}

} // namespace

TAuditResult Audit_Structured_Data(const TAuditInput &input)
{
    TAuditResult result;
    // A page without JSON-LD leaves the result as constructed; only pages with blocks pass or
    // fail.
    if (input.Snapshot.JsonLd.isEmpty())
        return result;
    result.Verdict = TAuditVerdict::Pass;
    QStringList types;
    for (qsizetype i = 0; i < input.Snapshot.JsonLd.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(input.Snapshot.JsonLd[i].toUtf8(), &error);
        // A broken block fails the check, but the later blocks are still scanned. Each bad block
        // gets its own detail with its 1-based number and character offset.
        if (error.error != QJsonParseError::NoError) {
            result.Verdict = TAuditVerdict::Fail;
            result.Details << QStringLiteral("Block %1 is not valid JSON: %2 at character %3")
                                  .arg(i + 1)
                                  .arg(error.errorString())
                                  .arg(error.offset);
            continue;
        }
        collectTypes(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), types, 0);
    }
    // The type list is shared across all blocks, so a type named in several blocks appears once.
    if (!types.isEmpty())
        result.Details << QStringLiteral("Types: %1").arg(types.join(u", "));
    return result;
}
