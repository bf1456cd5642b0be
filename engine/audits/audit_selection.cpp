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
    for (int i = 0; i < TAuditIdCount; ++i)
        if (Audits[size_t(i)] && audits.Results[size_t(i)].Verdict == TAuditVerdict::Fail)
            failed << QString::fromLatin1(Audit_Id_Name(TAuditId(i)));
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
            error = name.isEmpty() ? u"an empty check name"_qs : QStringLiteral("no check is named \"%1\"").arg(raw.trimmed());
            return false;
        }
    }
    return true;
}

QString Audit_Names_Listed()
{
    QStringList names;
    for (int i = 0; i < TAuditIdCount; ++i)
        names << QString::fromLatin1(Audit_Id_Name(TAuditId(i)));
    names << u"readability"_qs;
    return names.join(u", ");
}
