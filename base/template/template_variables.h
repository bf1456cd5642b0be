#pragma once
// The variable store of the template engine: non-empty string values under
// names compared without regard to letter case, looked up in constant time.
#include <QHash>
#include <QString>

#include <cstddef>
#include <unordered_map>

class TTemplateVariables
{
public:
    // Adds or replaces the value; an empty value removes the entry. A name
    // containing "=" can never be read back, so nothing is stored for it.
    void SetVariable(const QString &name, const QString &value);

    // The value, or the empty string when the name has no entry.
    QString GetVariable(const QString &name) const;

    std::size_t Count() const { return FValues.size(); }
    void Clear() { FValues.clear(); }

private:
    static QString FoldName(const QString &name);

    // Qt's seeded string hash is slow for short keys, and names are short.
    struct NameHash
    {
        std::size_t operator()(const QString &name) const noexcept { return qHash(name, 0); }
    };
    std::unordered_map<QString, QString, NameHash> FValues; // case-folded name -> value
};
