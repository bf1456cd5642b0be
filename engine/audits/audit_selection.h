#pragma once
// A choice of checks by name, as "--fail-on" takes it: ids separated by
// commas ("title,viewport"), or "any" for all twelve checks. "readability"
// may be named too; "any" leaves it out, since hard text keeps no page out
// of the index.
#include "engine/model/page_audits.h"

#include <QString>
#include <QStringList>

struct TAuditSelection {
    std::array<bool, TAuditIdCount> Audits{};
    bool Readability = false;

    bool IsEmpty() const;
    // The names of the chosen checks that failed, in table order.
    QStringList Failed(const TPageAudits &audits) const;
};

// False, with `error` naming the unknown id, when `text` names no check.
bool Audit_Selection_From_Text(const QString &text, TAuditSelection &selection, QString &error);
// "http-status, indexable, ..., readability": for help texts.
QString Audit_Names_Listed();
