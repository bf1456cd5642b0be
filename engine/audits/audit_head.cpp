// image-alt, title, meta-description and viewport: the page's own
// description of itself.
#include "engine/audits/page_audits_run.h"

#include <QRegularExpression>

namespace {

constexpr int kListedImages = 20;

// The first <meta> named `name` (any letter case); null when there is none.
const TAuditMeta *firstMeta(const TAuditSnapshot &snapshot, QStringView name)
{
    // Scans in document order and stops at the first match, so a later meta with the same name is
    // never seen.
    for (const TAuditMeta &meta : snapshot.Metas)
        if (meta.Name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return &meta;
    return nullptr;
}

} // namespace

TAuditResult Audit_Image_Alt(const TAuditInput &input)
{
    TAuditResult result;
    int listed = 0;
    for (const TAuditImage &image : input.Snapshot.Images) {
        if (image.Hidden)
            continue; // nobody sees it, nobody needs its text
        // The verdict turns to Pass at the first visible image, so a page whose images are all
        // hidden stays not applicable.
        if (result.Verdict == TAuditVerdict::NotApplicable)
            result.Verdict = TAuditVerdict::Pass;
        // Any alt attribute passes, as does a name from aria or title, or a presentation/none
        // role.
        if (image.HasAlt || image.HasOtherName || image.Role == u"presentation" || image.Role == u"none")
            continue;
        result.Verdict = TAuditVerdict::Fail;
        // listed counts every failing image, but only the first kListedImages get a line. For
        // example, 25 failures give 20 lines plus "... and 5 more".
        if (listed++ < kListedImages)
            result.Details << QStringLiteral("<img src=\"%1\"> has no alt attribute").arg(image.Src);
    }
    if (listed > kListedImages)
        result.Details << QStringLiteral("... and %1 more").arg(listed - kListedImages);
    return result;
}

TAuditResult Audit_Title(const TAuditInput &input)
{
    TAuditResult result;
    // Starts as Fail, so only a present title with non-blank text reaches Pass. This check is
    // never not applicable.
    result.Verdict = TAuditVerdict::Fail;
    if (!input.Snapshot.HasTitle)
        result.Details << u"The page has no <title>"_qs;
    else if (input.Snapshot.Title.trimmed().isEmpty())
        result.Details << u"The <title> is empty"_qs;
    else
        result.Verdict = TAuditVerdict::Pass;
    return result;
}

TAuditResult Audit_Meta_Description(const TAuditInput &input)
{
    TAuditResult result;
    result.Verdict = TAuditVerdict::Fail;
    // Only the first description meta counts: an empty first one fails even when a later one has
    // content.
    const TAuditMeta *meta = firstMeta(input.Snapshot, u"description");
    if (!meta)
        result.Details << u"The page has no <meta name=\"description\">"_qs;
    else if (meta->Content.trimmed().isEmpty())
        result.Details << u"The meta description is empty"_qs;
    else
        result.Verdict = TAuditVerdict::Pass;
    return result;
}

TAuditResult Audit_Viewport(const TAuditInput &input)
{
    TAuditResult result;
    result.Verdict = TAuditVerdict::Fail;
    const TAuditMeta *meta = firstMeta(input.Snapshot, u"viewport");
    if (!meta) {
        result.Details << u"The page has no <meta name=\"viewport\">"_qs;
        return result;
    }
    // "width=device-width, initial-scale=1": pairs separated by commas,
    // semicolons or blanks, blanks allowed around "=".
    static const QRegularExpression pair(u"([^\\s,;=]+)\\s*=\\s*([^\\s,;=]+)"_qs);
    // Any matching pair anywhere in the content passes. For example, "initial-scale=1; width =
    // device-width" passes, because blanks around "=" and ";" as a separator are accepted.
    for (auto match = pair.globalMatch(meta->Content); match.hasNext();) {
        const QRegularExpressionMatch property = match.next();
        if (property.captured(1).compare(u"width", Qt::CaseInsensitive) == 0
            && property.captured(2).compare(u"device-width", Qt::CaseInsensitive) == 0) {
            result.Verdict = TAuditVerdict::Pass;
            return result;
        }
    }
    // Also reached for empty content or content with no name=value pair at all.
    result.Details << QStringLiteral("The viewport \"%1\" does not set width=device-width").arg(meta->Content.trimmed());
    return result;
}
