#include "analysis/named_text.h"

#include <QCoreApplication>

QString NamedText(const char *id, const char *englishDefault)
{
    // qtTrId gives the id itself back when no loaded translation has it.
    const QString translated = qtTrId(id);
    if (translated.isEmpty() || translated == QLatin1String(id))
        return QString::fromUtf8(englishDefault);
    return translated;
}
