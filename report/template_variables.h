#pragma once
// The variable store of the template engine: non-empty string values under
// names compared without regard to letter case, looked up in constant time.
#include <QHash>
#include <QString>
#include <QStringView>

class TTemplateVariables
{
public:
    // Adds or replaces the value; an empty value removes the entry. A name
    // containing "=" can never be read back, so nothing is stored for it.
    void SetVariable(const QString &name, const QString &value);

    // The value, or the empty string when the name has no entry.
    QString GetVariable(const QString &name) const;

    qsizetype Count() const { return FValues.size(); }
    void Clear() { FValues.clear(); }

private:
    static QString FoldName(const QString &name);

    QHash<QString, QString> FValues; // case-folded name -> value
};
