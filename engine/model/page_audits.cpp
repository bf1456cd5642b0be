/*
 * Converts audit ids and verdicts to and from the fixed names that the JSON and the command line
 * use, reading the Audit_Id_Names table.
 */
#include "engine/model/page_audits.h"

const char *Audit_Id_Name(TAuditId id)
{
    return Audit_Id_Names[size_t(id)].Name;
}

bool Audit_Id_From_Name(const QString &name, TAuditId &id)
{
    // This is a linear scan with an exact, case-sensitive match, and `id` stays untouched when
    // false is returned.
    for (const TAuditIdName &row : Audit_Id_Names)
        if (name == QLatin1String(row.Name)) {
            id = row.Id;
            return true;
        }
    return false;
}

const char *Audit_Verdict_Name(TAuditVerdict verdict)
{
    switch (verdict) {
    case TAuditVerdict::Pass: return "pass";
    case TAuditVerdict::Fail: return "fail";
    case TAuditVerdict::NotApplicable: break;
    }
    return "not-applicable";
}
