#include "analysis/validation/validation_texts.h"

#include <QCoreApplication>

namespace {

// The loaded language's text, or the English default when it has none.
QString Named(const char *id, const char *english)
{
    const QString translated = qtTrId(id);
    return translated == QLatin1String(id) ? QString::fromUtf8(english) : translated;
}

} // namespace

QString strValidation_Valid()
{
    //% "No errors"
    return Named("strValidation_Valid", "No errors");
}

QString strValidation_Could_Not_Check()
{
    //% "Not checked"
    return Named("strValidation_Could_Not_Check", "Not checked");
}

QString strValidation_Fail()
{
    //% "Page not found"
    return Named("strValidation_Fail", "Page not found");
}
