#include "base/template/template_variables.h"

QString TTemplateVariables::FoldName(const QString &name)
{
    // Template names are ASCII; skip the full Unicode folding (and its copy)
    // when there is nothing to fold.
    bool plainLower = true;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= 'A' && u <= 'Z')) {
            plainLower = false;
            break;
        }
    }
    return plainLower ? name : name.toCaseFolded();
}

void TTemplateVariables::SetVariable(const QString &name, const QString &value)
{
    if (name.contains(QLatin1Char('=')))
        return;
    if (value.isEmpty())
        FValues.erase(FoldName(name));
    else
        FValues.insert_or_assign(FoldName(name), value);
}

QString TTemplateVariables::GetVariable(const QString &name) const
{
    const auto found = FValues.find(FoldName(name));
    return found == FValues.end() ? QString() : found->second;
}
