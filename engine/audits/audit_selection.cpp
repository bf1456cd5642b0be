/*
 * Holds which checks a user chose, as one flag per audit id plus a separate readability flag, and
 * reads that choice from text. Audit_Selection_From_Text resets the selection and then reads
 * comma-separated names. "any" sets every audit flag but not readability. The first unknown or
 * empty name stops parsing with an error. Failed and Audit_Names_Listed follow the order of
 * Audit_Id_Names, with readability last.
 */
#include "engine/audits/audit_selection.h"

bool TAuditSelection::IsEmpty() const
{
    for (bool chosen : Audits)
        if (chosen)
            return false;
    return !Readability;
}

QStringList TAuditSelection::Failed(const TPageAudits &audits) const
{
    QStringList failed;
    for (const TAuditIdName &row : Audit_Id_Names)
        if (Audits[size_t(row.Id)] && audits[row.Id].Verdict == TAuditVerdict::Fail)
            failed << QString::fromLatin1(row.Name);
    if (Readability && audits.Readability.Verdict == TAuditVerdict::Fail)
        failed << u"readability"_qs;
    return failed;
}

bool Audit_Selection_From_Text(const QString &text, TAuditSelection &selection, QString &error)
{
    selection = {};
    for (const QString &raw : text.split(u',')) {
        const QString name = raw.trimmed().toLower();
        TAuditId id;
        if (name == u"any")
            selection.Audits.fill(true);
        else if (name == u"readability")
            selection.Readability = true;
        else if (Audit_Id_From_Name(name, id))
            selection.Audits[size_t(id)] = true;
        else {
            // Example: "title,,viewport" stops at the empty middle name, and the selection keeps
            // only "title".
            error = name.isEmpty() ? u"an empty check name"_qs : QStringLiteral("no check is named \"%1\"").arg(raw.trimmed());
            return false;
        }
    }
    return true;
}

QString Audit_Names_Listed()
{
    QStringList names;
    for (const TAuditIdName &row : Audit_Id_Names)
        names << QString::fromLatin1(row.Name);
    names << u"readability"_qs;
    return names.join(u", ");
}
