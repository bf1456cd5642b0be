#include "report/report_texts.h"

#include <QCoreApplication>

QString ReportText(const char *id, const char *english)
{
    // qtTrId hands the id back when no loaded translator knows it.
    const QString translated = qtTrId(id);
    if (translated.isEmpty() || translated == QLatin1String(id))
        return QString::fromUtf8(english);
    return translated;
}
