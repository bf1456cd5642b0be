/*
 * Turns the JSON object reported for a page into a TAuditSnapshot, field by field, and lets the
 * HTTP answer look up every value of one header. Missing or mistyped keys give empty strings,
 * false or empty lists instead of errors, because QJsonValue converts them to defaults. A link's
 * inHead is the one field that defaults to true.
 */
#include "engine/audits/audit_input.h"

#include <QJsonArray>
#include <QJsonObject>

// Gathers every value of the header in the order received, e.g. two Link headers give a list of
// two. Names are compared exactly, so `name` must be in the case the headers were stored in; the
// probe stores them lower-cased.
QList<QByteArray> TPageHttpAnswer::HeaderValues(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const auto &header : Headers)
        if (header.first == name)
            values.append(header.second);
    return values;
}

namespace {

// Gives an empty string when the key is absent or its value is not a string.
QString text(const QJsonObject &object, QStringView key)
{
    return object.value(key).toString();
}

} // namespace

TAuditSnapshot AuditSnapshotFromJson(const QJsonObject &audit)
{
    TAuditSnapshot snapshot;
    snapshot.DocumentUrl = text(audit, u"url");
    snapshot.HtmlLang = text(audit, u"lang");
    snapshot.HasTitle = audit.value(u"hasTitle").toBool();
    snapshot.Title = text(audit, u"title");
    snapshot.BodyText = text(audit, u"bodyText");
    for (const QJsonValue &value : audit.value(u"metas").toArray()) {
        const QJsonObject o = value.toObject();
        snapshot.Metas.append({text(o, u"name"), text(o, u"content")});
    }
    for (const QJsonValue &value : audit.value(u"links").toArray()) {
        const QJsonObject o = value.toObject();
        TAuditLink link;
        link.Rel = text(o, u"rel");
        link.Href = text(o, u"href");
        // Presence is taken from the value's type, not from its text, so hreflang="" still counts
        // as given.
        link.HasHreflang = o.value(u"hreflang").isString();
        link.Hreflang = text(o, u"hreflang");
        // A link reported without inHead is taken to be in the head.
        link.InHead = o.value(u"inHead").toBool(true);
        snapshot.Links.append(link);
    }
    for (const QJsonValue &value : audit.value(u"anchors").toArray()) {
        const QJsonObject o = value.toObject();
        TAuditAnchor anchor;
        // An anchor with href="" has an href; one without the attribute has none.
        anchor.HasHref = o.value(u"href").isString();
        anchor.Href = text(o, u"href");
        anchor.ResolvedHref = text(o, u"resolved");
        anchor.Rel = text(o, u"rel");
        anchor.Role = text(o, u"role");
        anchor.HasName = o.value(u"name").toBool();
        anchor.HasOnclick = o.value(u"onclick").toBool();
        anchor.Text = text(o, u"text");
        snapshot.Anchors.append(anchor);
    }
    for (const QJsonValue &value : audit.value(u"images").toArray()) {
        const QJsonObject o = value.toObject();
        TAuditImage image;
        image.HasAlt = o.value(u"alt").toBool();
        image.HasOtherName = o.value(u"named").toBool();
        image.Role = text(o, u"role");
        image.Hidden = o.value(u"hidden").toBool();
        image.Src = text(o, u"src");
        snapshot.Images.append(image);
    }
    for (const QJsonValue &value : audit.value(u"jsonLd").toArray())
        snapshot.JsonLd.append(value.toString());
    for (const QJsonValue &value : audit.value(u"blocks").toArray()) {
        const QJsonObject o = value.toObject();
        // Each block pairs a heading flag (key h) with its text (key t). Readability relies on
        // their document order to find stretches without a heading.
        snapshot.TextBlocks.append({o.value(u"h").toBool(), text(o, u"t")});
    }
    return snapshot;
}
