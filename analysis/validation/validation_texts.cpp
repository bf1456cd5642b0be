/*
 * Supplies the three fixed validation verdict texts, each fetched through NamedText under its own
 * name with its English text beside it.
 */
#include "analysis/validation/validation_texts.h"

#include "analysis/named_text.h"

QString strValidation_Valid()
{
    //% "No errors"
    return NamedText("strValidation_Valid", "No errors");
}

QString strValidation_Could_Not_Check()
{
    //% "Not checked"
    return NamedText("strValidation_Could_Not_Check", "Not checked");
}

QString strValidation_Fail()
{
    //% "Page not found"
    return NamedText("strValidation_Fail", "Page not found");
}
